// SPDX-License-Identifier: GPL-3.0-or-later
// The workbook globals of a BIFF5/BIFF8 stream: the worksheets and where they start, the
// shared string table and the code page of BIFF5 texts. An encrypted workbook is refused.
#pragma once

#include "cohort_stats/core/workbook/biff_shared_strings.h"
#include "cohort_stats/core/workbook/biff_text.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace cohort {

enum class BiffVersion { Biff5, Biff8 };

struct BiffSheetEntry {
    std::string name;
    std::size_t offset = 0; // of the worksheet's BOF record in the stream
    std::size_t end = 0;    // where the next sheet starts, or the stream's end: the sheet ends before
};

struct BiffBook {
    std::string label;
    std::string stream;
    BiffVersion version = BiffVersion::Biff8;
    ByteCodepage codepage;
    BiffSharedStrings sharedStrings;    // offsets into `stream`
    std::vector<BiffSheetEntry> sheets; // worksheets only; charts and macro sheets are left out
};

// Reads the globals of the workbook stream; throws WorkbookError naming `label`.
std::shared_ptr<const BiffBook> readBiffBook(std::string stream, std::string label);

} // namespace cohort
