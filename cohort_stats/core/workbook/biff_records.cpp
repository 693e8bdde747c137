// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/workbook/biff_records.h"

#include "cohort_stats/core/workbook/workbook.h"

#include <cstring>

namespace cohort {

void throwDamaged(const std::string& label, std::string_view reason) {
    throw WorkbookError(label + ": damaged Excel 97-2003 workbook (" + std::string(reason) + ")");
}

void throwIncomplete(const std::string& label) {
    throw WorkbookError(label + ": the Excel 97-2003 workbook is incomplete (the file ends too early)");
}

namespace {

std::uint64_t readLittleEndian(std::string_view bytes, std::size_t at, std::size_t count,
                               const std::string& label) {
    if (at > bytes.size() || bytes.size() - at < count)
        throwDamaged(label, "a record is shorter than its contents");
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i)
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

} // namespace

std::uint8_t BiffData::u8(std::size_t at, const std::string& label) const {
    return static_cast<std::uint8_t>(readLittleEndian(bytes, at, 1, label));
}

std::uint16_t BiffData::u16(std::size_t at, const std::string& label) const {
    return static_cast<std::uint16_t>(readLittleEndian(bytes, at, 2, label));
}

std::uint32_t BiffData::u32(std::size_t at, const std::string& label) const {
    return static_cast<std::uint32_t>(readLittleEndian(bytes, at, 4, label));
}

double BiffData::f64(std::size_t at, const std::string& label) const {
    const std::uint64_t bits = readLittleEndian(bytes, at, 8, label);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

BiffRecordStream::BiffRecordStream(std::string_view stream, std::size_t start, const std::string& label)
    : stream_(stream), position_(start), label_(label) {
    if (start > stream.size())
        throwDamaged(label, "a worksheet lies outside the workbook stream");
}

bool BiffRecordStream::next() {
    if (position_ == stream_.size())
        return false;
    if (stream_.size() - position_ < 4)
        throwIncomplete(label_);
    const BiffData header{stream_.substr(position_, 4)};
    type_ = header.u16(0, label_);
    const std::size_t length = header.u16(2, label_);
    if (stream_.size() - position_ - 4 < length)
        throwIncomplete(label_);
    data_ = stream_.substr(position_ + 4, length);
    position_ += 4 + length;
    return true;
}

std::uint16_t BiffRecordStream::peekType() const {
    if (stream_.size() - position_ < 2)
        return 0;
    return BiffData{stream_.substr(position_, 2)}.u16(0, label_);
}

} // namespace cohort
