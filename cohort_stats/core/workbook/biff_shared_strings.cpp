// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/workbook/biff_shared_strings.h"

#include "cohort_stats/core/workbook/biff_records.h"
#include "cohort_stats/core/workbook/biff_text.h"

#include <algorithm>
#include <span>

namespace cohort {
namespace {

constexpr std::size_t kRecordHeader = 4;
constexpr std::size_t kSstCounts = 8; // total and unique string counts before the strings

struct TableSize {
    std::size_t bytes = 0;   // of the payloads
    std::size_t records = 1; // the SST and the non-empty CONTINUE records
};

// The size of the SST record `records` has just read and of the CONTINUE records after it.
TableSize tableSize(BiffRecordStream records) {
    TableSize size{records.data().size()};
    while (records.peekType() == static_cast<std::uint16_t>(BiffRecord::Continue)) {
        records.next();
        size.bytes += records.data().size();
        size.records += records.data().size() != 0;
    }
    return size;
}

} // namespace

void BiffSharedStrings::read(BiffRecordStream& records, std::string_view stream, std::size_t recordStart) {
    const std::string& label = records.label();
    const BiffData sst = records.data();
    const std::uint32_t count = sst.u32(4, label);
    // Each string takes at least three bytes, whatever count the record declares. Both lists are
    // made in their final size: growing them would copy them.
    const TableSize size = tableSize(records);
    starts_.reserve(std::min<std::size_t>(count, size.bytes / 3));
    segments_.reserve(size.records);
    segments_.push_back(static_cast<std::uint32_t>(recordStart));
    BiffSegments segments(label, sst.bytes.substr(kSstCounts), &records, &segments_);
    // Some writers declare more strings than they store; the table ends with its bytes.
    for (std::uint32_t i = 0; i < count && !segments.atEnd(); ++i) {
        const auto at = static_cast<std::size_t>(segments.segment().data() - stream.data());
        starts_.push_back(static_cast<std::uint32_t>(at + segments.offset()));
        segments.skipUnicode(2);
    }
}

void BiffSharedStrings::text(std::string_view stream, std::size_t index, const std::string& label,
                             std::string& out) const {
    const std::uint32_t start = starts_.at(index);
    const auto segment = std::upper_bound(segments_.begin(), segments_.end(), start) - 1;
    BiffRecordStream record(stream, *segment, label);
    record.next();
    const std::span<const std::uint32_t> following(segment + 1, segments_.end());
    BiffSegments segments(label, record.data().bytes.substr(start - *segment - kRecordHeader), stream,
                          following);
    segments.readUnicode(2, out);
}

} // namespace cohort
