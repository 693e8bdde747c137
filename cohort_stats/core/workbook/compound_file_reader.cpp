// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/workbook/compound_file_reader.h"

#include "ascii_text/ascii_case.h"
#include "cohort_stats/core/workbook/compound_file_directory.h"
#include "cohort_stats/core/workbook/workbook.h"
#include "cohort_stats/core/workbook/workbook_limits.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-utils.h>

#include <mutex>

namespace cohort {
namespace {

constexpr std::size_t kHeaderSize = 512;
constexpr std::size_t kHeaderFatSectors = 109;

// Drops a GObject reference when it goes out of scope.
template <typename T> struct GObjectRef {
    T* object = nullptr;
    ~GObjectRef() {
        if (object)
            g_object_unref(object);
    }
};

std::uint32_t headerValue(const guint8* header, std::size_t at) {
    return header[at] | (header[at + 1] << 8) | (header[at + 2] << 16) |
           (std::uint32_t(header[at + 3]) << 24);
}

// Whether the file was cut short: it ends inside a sector, or the header names a sector of the
// directory or of the allocation table that lies beyond its end.
bool endsTooEarly(GsfInput* source) {
    const gsf_off_t size = gsf_input_size(source);
    if (size < static_cast<gsf_off_t>(kHeaderSize) || gsf_input_seek(source, 0, G_SEEK_SET))
        return true;
    const guint8* header = gsf_input_read(source, kHeaderSize, nullptr);
    const unsigned shift = header ? header[0x1E] : 0;
    if (!header || shift < 7 || shift > 16)
        return false;
    const gsf_off_t sectorSize = gsf_off_t{1} << shift;
    if ((size - static_cast<gsf_off_t>(kHeaderSize)) % sectorSize != 0)
        return true;
    const std::uint64_t sectors =
        static_cast<std::uint64_t>(size - static_cast<gsf_off_t>(kHeaderSize)) / sectorSize;
    const std::uint32_t fatSectors = headerValue(header, 0x2C);
    if (headerValue(header, 0x30) >= sectors && fatSectors > 0)
        return true;
    for (std::size_t i = 0; i < std::min<std::size_t>(fatSectors, kHeaderFatSectors); ++i)
        if (headerValue(header, 0x4C + 4 * i) >= sectors)
            return true;
    return false;
}

[[noreturn]] void throwUnreadable(GsfInput* source, const std::string& label) {
    if (endsTooEarly(source))
        throw WorkbookError(label + ": the Excel 97-2003 workbook is incomplete (the file ends too early)");
    throw WorkbookError(label + ": not a readable Excel 97-2003 workbook (damaged compound file)");
}

// The child named "Workbook", else "Book", in any letter case.
GsfInput* workbookChild(GsfInfile* container) {
    for (const char* wanted : {"Workbook", "Book"}) {
        const int count = gsf_infile_num_children(container);
        for (int i = 0; i < count; ++i) {
            const char* name = gsf_infile_name_by_index(container, i);
            if (name && ascii::equalsIgnoringCase(name, wanted))
                return gsf_infile_child_by_index(container, i);
        }
    }
    return nullptr;
}

// libgsf walks the directory recursively: a directory of absurd shape, or sectors of a size no
// spreadsheet program writes, are refused before.
void checkDirectory(GsfInput* source, const std::string& label) {
    const ReadAt readAt = [source](std::uint64_t offset, std::size_t size, unsigned char* out) {
        return !gsf_input_seek(source, static_cast<gsf_off_t>(offset), G_SEEK_SET) &&
               gsf_input_read(source, size, out) != nullptr;
    };
    const std::optional<std::string> fault =
        compoundDirectoryFault(static_cast<std::uint64_t>(gsf_input_size(source)), readAt);
    if (fault)
        throw WorkbookError(
            label + ": not a readable Excel 97-2003 workbook (damaged compound file: " + *fault + ")");
    gsf_input_seek(source, 0, G_SEEK_SET);
}

std::string readStream(GsfInput* source, const std::string& label) {
    checkDirectory(source, label);
    GError* error = nullptr;
    GObjectRef<GsfInfile> container{gsf_infile_msole_new(source, &error)};
    if (error)
        g_error_free(error);
    if (!container.object)
        throwUnreadable(source, label);
    GObjectRef<GsfInput> stream{workbookChild(container.object)};
    if (!stream.object)
        throw WorkbookError(label + ": a compound file that holds no Excel workbook");
    const gsf_off_t size = gsf_input_size(stream.object);
    // Every byte of a stream lives in a sector of the file, so it cannot be larger.
    if (size < 0 || size > gsf_input_size(source) ||
        static_cast<std::uint64_t>(size) > limits::kMaxHeldPartBytes)
        throwUnreadable(source, label);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (size > 0 && !gsf_input_read(stream.object, bytes.size(), reinterpret_cast<guint8*>(bytes.data())))
        throwUnreadable(source, label);
    return bytes;
}

void ignoreLogMessage(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

// libgsf describes damaged containers on standard error; the caller gets our message instead.
void initialiseOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        gsf_init();
        g_log_set_handler("libgsf:msole", static_cast<GLogLevelFlags>(G_LOG_LEVEL_MASK), ignoreLogMessage,
                          nullptr);
    });
}

} // namespace

std::string readWorkbookStream(const std::filesystem::path& path, const std::string& label) {
    initialiseOnce();
    GError* error = nullptr;
    GObjectRef<GsfInput> source{gsf_input_stdio_new(path.c_str(), &error)};
    if (error)
        g_error_free(error);
    if (!source.object)
        throw WorkbookError(label + ": the file cannot be opened");
    return readStream(source.object, label);
}

std::string readWorkbookStream(std::string_view bytes, const std::string& label) {
    initialiseOnce();
    GObjectRef<GsfInput> source{gsf_input_memory_new(reinterpret_cast<const guint8*>(bytes.data()),
                                                     static_cast<gsf_off_t>(bytes.size()), FALSE)};
    if (!source.object)
        throw WorkbookError(label + ": the workbook cannot be read");
    return readStream(source.object, label);
}

} // namespace cohort
