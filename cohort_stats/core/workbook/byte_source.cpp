// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/workbook/byte_source.h"

#include "cohort_stats/core/workbook/workbook.h"

#include <algorithm>
#include <cstring>

namespace cohort {

std::size_t MemorySource::read(char* buffer, std::size_t size) {
    const std::size_t n = std::min(size, bytes_.size());
    std::memcpy(buffer, bytes_.data(), n);
    bytes_.remove_prefix(n);
    return n;
}

FileSource::FileSource(const std::filesystem::path& path, std::string label)
    : file_(std::fopen(path.c_str(), "rb")), label_(std::move(label)) {
    if (!file_)
        throw WorkbookError(label_ + ": the file cannot be opened: " + std::strerror(errno));
}

std::size_t FileSource::read(char* buffer, std::size_t size) {
    const std::size_t n = std::fread(buffer, 1, size, file_.get());
    if (n < size && std::ferror(file_.get()))
        throw WorkbookError(label_ + ": read error");
    return n;
}

} // namespace cohort
