// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/workbook/zip_archive.h"

#include "ascii_text/ascii_case.h"
#include "cohort_stats/core/workbook/inflate_source.h"
#include "cohort_stats/core/workbook/workbook.h"
#include "cohort_stats/core/workbook/workbook_limits.h"
#include "cohort_stats/core/workbook/workbook_messages.h"

#include <algorithm>
#include <fstream>
#include <zip.h>

namespace cohort {
namespace {

std::string zipMessage(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// How far from its end a whole ZIP file holds its end record: the record and the longest comment.
constexpr std::size_t kEndRecordReach = 22 + 65535;

// Whether ZIP bytes that cannot be opened were cut off: their end holds no whole end record
// (22 bytes, the last two giving the length of the comment that follows).
bool cutOff(std::string_view bytes) {
    constexpr std::string_view kSignature("PK\x05\x06", 4);
    const std::string_view tail = bytes.substr(bytes.size() - std::min(bytes.size(), kEndRecordReach));
    for (std::size_t at = tail.rfind(kSignature); at != std::string_view::npos;
         at = tail.rfind(kSignature, at - 1)) {
        if (at + 22 <= tail.size()) {
            const std::size_t comment = static_cast<unsigned char>(tail[at + 20]) |
                                        static_cast<std::size_t>(static_cast<unsigned char>(tail[at + 21]))
                                            << 8;
            if (at + 22 + comment <= tail.size())
                return false;
        }
        if (at == 0)
            break;
    }
    return true;
}

std::string tailOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in.tellg();
    if (size <= 0)
        return {};
    const std::streamoff start =
        std::max<std::streamoff>(0, size - static_cast<std::streamoff>(kEndRecordReach));
    std::string tail(static_cast<std::size_t>(size - start), '\0');
    in.seekg(start);
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    return tail;
}

std::string partName(std::string_view part) {
    while (!part.empty() && part.front() == '/')
        part.remove_prefix(1);
    return std::string(part);
}

// Reads an opened ZIP entry as libzip gives it.
class ZipFileSource : public ByteSource {
public:
    ZipFileSource(zip_file_t* file, std::string label) : file_(file), label_(std::move(label)) {}
    ~ZipFileSource() override { zip_fclose(file_); }

    std::size_t read(char* buffer, std::size_t size) override {
        const zip_int64_t n = zip_fread(file_, buffer, size);
        if (n < 0)
            throw WorkbookError(label_ + ": damaged ZIP part (" +
                                zip_error_strerror(zip_file_get_error(file_)) + ")");
        return static_cast<std::size_t>(n);
    }

private:
    zip_file_t* file_;
    std::string label_;
};

// Passes a part's bytes on, refusing more than the caps allow and counting them into the
// archive's total (the archive outlives its sources).
class CappedPartSource : public ByteSource {
public:
    CappedPartSource(std::unique_ptr<ByteSource> part, std::uint64_t compressed, std::string label,
                     std::uint64_t& archiveTotal)
        : part_(std::move(part)), compressed_(compressed), label_(std::move(label)),
          archiveTotal_(archiveTotal) {}

    std::size_t read(char* buffer, std::size_t size) override {
        const std::size_t n = part_->read(buffer, size);
        total_ += n;
        archiveTotal_ += n;
        if (total_ > limits::kMaxPartBytes ||
            (total_ > (32u << 20) && total_ / limits::kMaxCompressionRatio > compressed_))
            throw WorkbookError(label_ + ": a ZIP part is implausibly large");
        return n;
    }

private:
    std::unique_ptr<ByteSource> part_;
    std::uint64_t compressed_;
    std::uint64_t total_ = 0;
    std::string label_;
    std::uint64_t& archiveTotal_;
};

// Deflated parts (nearly all) are inflated by InflateSource, several times faster than libzip's own
// decompression; libzip then hands over the raw stream.
bool inflatedHere(const zip_stat_t& stat) {
    constexpr zip_uint64_t needed = ZIP_STAT_COMP_METHOD | ZIP_STAT_SIZE | ZIP_STAT_CRC;
    return (stat.valid & needed) == needed && stat.comp_method == ZIP_CM_DEFLATE;
}

} // namespace

// A part name as looked up: lower case, "/" between folders (some writers put "\\"), no leading "/".
static std::string lookupKey(std::string_view name) {
    std::string key = ascii::lowerCase(std::string(name));
    std::replace(key.begin(), key.end(), '\\', '/');
    return partName(key);
}

ZipArchive::ZipArchive(zip* archive, std::string label, std::unique_ptr<std::string> buffer)
    : archive_(archive), label_(std::move(label)), buffer_(std::move(buffer)) {
    // Two entries of one name leave it open which one a reader takes: such a file is refused.
    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(index), ZIP_FL_ENC_RAW);
        if (name == nullptr)
            continue;
        if (!index_.emplace(lookupKey(name), index).second) {
            const std::string message =
                label_ + ": the ZIP container holds two parts named " + partName(name) +
                ", so it is damaged; open it in your spreadsheet program and save it again";
            zip_discard(archive_);
            throw WorkbookError(message);
        }
    }
}

ZipArchive::~ZipArchive() {
    zip_discard(archive_);
}

std::unique_ptr<ZipArchive> ZipArchive::openFile(const std::filesystem::path& path, std::string label) {
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (!archive && (code == ZIP_ER_NOZIP || code == ZIP_ER_INCONS) && cutOff(tailOf(path)))
        throw WorkbookError(incompleteFileMessage(label));
    if (!archive)
        throw WorkbookError(label + ": not a readable ZIP container (" + zipMessage(code) + ")");
    return std::unique_ptr<ZipArchive>(new ZipArchive(archive, std::move(label), nullptr));
}

std::unique_ptr<ZipArchive> ZipArchive::openBuffer(std::string_view bytes, std::string label) {
    auto buffer = std::make_unique<std::string>(bytes);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(buffer->data(), buffer->size(), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (!archive) {
        if (source)
            zip_source_free(source);
        const std::string text = zip_error_strerror(&error);
        const int code = zip_error_code_zip(&error);
        zip_error_fini(&error);
        if ((code == ZIP_ER_NOZIP || code == ZIP_ER_INCONS) && cutOff(bytes))
            throw WorkbookError(incompleteFileMessage(label));
        throw WorkbookError(label + ": not a readable ZIP container (" + text + ")");
    }
    zip_error_fini(&error);
    return std::unique_ptr<ZipArchive>(new ZipArchive(archive, std::move(label), std::move(buffer)));
}

std::optional<std::int64_t> ZipArchive::locate(std::string_view part) const {
    const auto found = index_.find(lookupKey(part));
    if (found == index_.end())
        return std::nullopt;
    return found->second;
}

bool ZipArchive::has(std::string_view part) const {
    return locate(part).has_value();
}

std::unique_ptr<ByteSource> ZipArchive::open(std::string_view part) const {
    const auto index = locate(part);
    if (!index)
        throw WorkbookError(label_ + ": the part " + partName(part) + " is missing");
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive_, static_cast<zip_uint64_t>(*index), 0, &stat) != 0)
        throw WorkbookError(label_ + ": damaged ZIP directory");
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
        throw WorkbookError(passwordProtectedMessage(label_));
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > limits::kMaxPartBytes)
        throw WorkbookError(label_ + ": a ZIP part is implausibly large");
    const bool inflate = inflatedHere(stat);
    zip_file_t* file =
        zip_fopen_index(archive_, static_cast<zip_uint64_t>(*index), inflate ? ZIP_FL_COMPRESSED : 0);
    if (!file)
        throw WorkbookError(label_ + ": the part " + partName(part) + " cannot be read (" +
                            zip_strerror(archive_) + ")");
    std::unique_ptr<ByteSource> bytes = std::make_unique<ZipFileSource>(file, label_);
    if (inflate)
        bytes = std::make_unique<InflateSource>(std::move(bytes), stat.size, stat.crc, label_);
    const std::uint64_t compressed = (stat.valid & ZIP_STAT_COMP_SIZE) ? stat.comp_size : 0;
    return std::make_unique<CappedPartSource>(std::move(bytes), compressed, label_, bytesRead_);
}

std::optional<std::string> ZipArchive::readAll(std::string_view part) const {
    if (!has(part))
        return std::nullopt;
    auto source = open(part);
    std::string text;
    char chunk[65536];
    while (const std::size_t n = source->read(chunk, sizeof chunk)) {
        if (text.size() + n > limits::kMaxHeldPartBytes)
            throw WorkbookError(label_ + ": the part " + partName(part) + " is implausibly large");
        text.append(chunk, n);
    }
    return text;
}

} // namespace cohort
