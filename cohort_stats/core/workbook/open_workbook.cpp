// SPDX-License-Identifier: GPL-3.0-or-later
// openWorkbook(): recognises the container by its first bytes and hands it to its reader.
#include "cohort_stats/core/workbook/allocation_guard.h"
#include "cohort_stats/core/workbook/readers.h"
#include "cohort_stats/core/workbook/workbook_messages.h"

#include <fstream>
#include <iterator>

namespace cohort {
namespace {

constexpr std::string_view kZipMagic = "PK\x03\x04";
constexpr std::string_view kZipEmptyMagic = "PK\x05\x06";
constexpr std::string_view kOleMagic = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr std::size_t kSniffBytes = 65536;

// A password-protected XLSX travels inside a compound file as the stream "EncryptedPackage".
bool holdsEncryptedPackage(std::string_view bytes) {
    static const std::string name = [] {
        std::string utf16;
        for (char c : std::string_view("EncryptedPackage"))
            utf16 += std::string{c, '\0'};
        return utf16;
    }();
    return bytes.find(name) != std::string_view::npos;
}

// Text in any encoding the CSV reader takes: UTF-16 with its byte order mark, or bytes without NUL
// (UTF-8 or Windows-1252, which the reader tells apart over the whole file).
bool looksLikeText(std::string_view head) {
    return head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF") ||
           head.find('\0') == std::string_view::npos;
}

// A bare worksheet of Excel 2.x to 4.0: its BOF record (type 0x0009, 0x0209 or 0x0409, little-endian)
// with the length such a record has.
bool isOldExcelSheet(std::string_view head) {
    if (head.size() < 4 || (head[0] != '\x09') ||
        (head[1] != '\x00' && head[1] != '\x02' && head[1] != '\x04'))
        return false;
    const unsigned length =
        static_cast<unsigned char>(head[2]) | static_cast<unsigned>(static_cast<unsigned char>(head[3])) << 8;
    return head[3] == '\0' && length >= 4 && length <= 16;
}

std::string notAWorkbook(const std::string& label) {
    return label + ": not a workbook (XLSX, ODS, XLS or CSV)";
}

std::unique_ptr<Workbook> openZip(std::shared_ptr<const ZipArchive> zip) {
    if (auto workbook = openXlsx(zip))
        return workbook;
    if (auto workbook = openOds(zip))
        return workbook;
    throw WorkbookError(zip->label() + ": a ZIP file that holds no XLSX or ODS workbook");
}

std::string readFile(const std::filesystem::path& path, const std::string& label, std::size_t limit) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw WorkbookError(label + ": the file cannot be opened");
    std::string bytes(limit, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(limit));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

std::unique_ptr<Workbook> openFile(const std::filesystem::path& path, const std::string& label) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        throw WorkbookError(
            label + (std::filesystem::exists(path, error) ? ": not a file" : ": the file does not exist"));
    const std::string head = readFile(path, label, kSniffBytes);
    if (head.empty())
        throw WorkbookError(label + ": the file is empty");
    if (head.starts_with(kZipMagic) || head.starts_with(kZipEmptyMagic))
        return openZip(ZipArchive::openFile(path, label));
    if (head.starts_with(kOleMagic)) {
        if (holdsEncryptedPackage(readFile(path, label, std::filesystem::file_size(path))))
            throw WorkbookError(passwordProtectedMessage(label));
        return openXls(path, label);
    }
    if (isOldExcelSheet(head))
        throw WorkbookError(oldExcelMessage(label));
    if (looksLikeText(head))
        return openCsvFile(path, label);
    throw WorkbookError(notAWorkbook(label));
}

std::unique_ptr<Workbook> openBuffer(std::string_view bytes, const std::string& label) {
    if (bytes.empty())
        throw WorkbookError(label + ": the workbook is empty");
    if (bytes.starts_with(kZipMagic) || bytes.starts_with(kZipEmptyMagic))
        return openZip(ZipArchive::openBuffer(bytes, label));
    if (bytes.starts_with(kOleMagic)) {
        if (holdsEncryptedPackage(bytes))
            throw WorkbookError(passwordProtectedMessage(label));
        return openXls(bytes, label);
    }
    if (isOldExcelSheet(bytes))
        throw WorkbookError(oldExcelMessage(label));
    if (looksLikeText(bytes.substr(0, kSniffBytes)))
        return openCsvBuffer(bytes, label);
    throw WorkbookError(notAWorkbook(label));
}

} // namespace

std::unique_ptr<Workbook> openWorkbook(const std::filesystem::path& path) {
    const std::string label = path.string();
    return guardAllocations(namingFileOnAllocationFailure(label, [&] { return openFile(path, label); }));
}

std::unique_ptr<Workbook> openWorkbook(std::string_view bytes, std::string_view name) {
    const std::string label(name);
    return guardAllocations(namingFileOnAllocationFailure(label, [&] { return openBuffer(bytes, label); }));
}

} // namespace cohort
