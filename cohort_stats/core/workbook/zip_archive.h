// SPDX-License-Identifier: GPL-3.0-or-later
// A ZIP container (XLSX, ODS) opened for reading its parts by name, with size caps.
#pragma once

#include "cohort_stats/core/workbook/byte_source.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

struct zip;
struct zip_file;

namespace cohort {

class ZipArchive {
public:
    // Opens a file or a buffer (the buffer is copied); `label` names it in messages.
    static std::unique_ptr<ZipArchive> openFile(const std::filesystem::path& path, std::string label);
    static std::unique_ptr<ZipArchive> openBuffer(std::string_view bytes, std::string label);
    ~ZipArchive();

    // Whether a part of that name exists (letter case ignored, leading "/" allowed, "\\" taken as
    // "/"). A container with two parts of one name is refused when opened.
    bool has(std::string_view part) const;
    // The whole part, at most limits::kMaxHeldPartBytes; nothing when it is missing.
    std::optional<std::string> readAll(std::string_view part) const;
    // A stream over the part; throws WorkbookError when it is missing.
    std::unique_ptr<ByteSource> open(std::string_view part) const;

    const std::string& label() const { return label_; }
    // Uncompressed bytes read from all parts so far: what the readers' work grows with.
    std::uint64_t bytesRead() const { return bytesRead_; }

private:
    ZipArchive(zip* archive, std::string label, std::unique_ptr<std::string> buffer);
    std::optional<std::int64_t> locate(std::string_view part) const;

    zip* archive_;
    std::string label_;
    std::unique_ptr<std::string> buffer_;                 // the bytes of a buffer-opened archive
    std::unordered_map<std::string, std::int64_t> index_; // lookup key of each part -> its entry
    mutable std::uint64_t bytesRead_ = 0;
};

} // namespace cohort
