#include "compound_file_reader.h"

#include "workbook.h"
#include "workbook_limits.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-utils.h>

#include <mutex>
#include <strings.h>

namespace cohort {
namespace {

constexpr gsf_off_t kSectorSize = 512;

// Drops a GObject reference when it goes out of scope.
template <typename T> struct GObjectRef {
    T* object = nullptr;
    ~GObjectRef() {
        if (object)
            g_object_unref(object);
    }
};

// A container that cannot be read: a file not ending on a sector boundary was cut short.
[[noreturn]] void throwUnreadable(GsfInput* source, const std::string& label) {
    if (gsf_input_size(source) % kSectorSize != 0)
        throw WorkbookError(label + ": the Excel 97-2003 workbook is incomplete (the file ends too early)");
    throw WorkbookError(label + ": not a readable Excel 97-2003 workbook (damaged compound file)");
}

// The child named "Workbook", else "Book", in any letter case.
GsfInput* workbookChild(GsfInfile* container) {
    for (const char* wanted : {"Workbook", "Book"}) {
        const int count = gsf_infile_num_children(container);
        for (int i = 0; i < count; ++i) {
            const char* name = gsf_infile_name_by_index(container, i);
            if (name && strcasecmp(name, wanted) == 0)
                return gsf_infile_child_by_index(container, i);
        }
    }
    return nullptr;
}

std::string readStream(GsfInput* source, const std::string& label) {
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

void initialiseOnce() {
    static std::once_flag once;
    std::call_once(once, gsf_init);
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
