// SPDX-License-Identifier: GPL-3.0-or-later
// The shared string table of a BIFF8 workbook (the SST record and its CONTINUE records), kept
// as where each string starts in the workbook stream and decoded when a cell asks for it: four
// bytes a string (each takes at least three in the file) and four a non-empty record (at least
// five), so that memory follows the file whatever the strings, their count or the records they
// are spread over, and a string is decoded without passing empty records again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cohort {

class BiffRecordStream;

class BiffSharedStrings {
public:
    // Reads the table from the SST record `records` has just read, starting at `recordStart`
    // of `stream`; the CONTINUE records after it are read on. Throws WorkbookError.
    void read(BiffRecordStream& records, std::string_view stream, std::size_t recordStart);

    std::size_t size() const { return starts_.size(); }
    // String `index` (< size()) of `stream`, the stream the table was read from.
    void text(std::string_view stream, std::size_t index, const std::string& label, std::string& out) const;

private:
    std::vector<std::uint32_t> starts_;   // stream offsets of the strings
    std::vector<std::uint32_t> segments_; // stream offsets of the SST and its non-empty CONTINUE records
};

} // namespace cohort
