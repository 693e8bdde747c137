// SPDX-License-Identifier: GPL-3.0-or-later
// One BIFF worksheet read row by row from the workbook stream. Opening it walks the sheet once
// and keeps only where each row's cell records lie (4 bytes a record), so memory follows the
// records of the file, never the size a DIMENSION record declares, and a cell written twice
// costs nothing extra: the later one replaces the earlier when its row is read.
// A formula cell is its cached result; empty and blank cells are left out.
#pragma once

#include "cohort_stats/core/workbook/biff_book.h"
#include "cohort_stats/core/workbook/cell.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cohort {

class BiffSheet {
public:
    // Reads the sheet's records; throws WorkbookError when they are damaged or beyond the
    // format's 65 536 rows (16 384 in BIFF5) and 256 columns.
    BiffSheet(const BiffBook& book, std::size_t sheet);

    // Rows up to the last one with a filled cell.
    std::size_t rowCount() const { return rowStarts_.empty() ? 0 : rowStarts_.size() - 1; }
    // The last filled column + 1.
    std::size_t width() const { return width_; }
    // Fills `row` with the cells of row `index` (< rowCount()).
    void readRow(std::size_t index, Row& row) const;

private:
    const BiffBook& book_;
    std::string label_;
    std::string_view records_;             // the stream up to the sheet's end
    std::vector<std::uint32_t> cells_;     // stream offsets of the records with filled cells, row by row
    std::vector<std::uint32_t> rowStarts_; // row r's records are cells_[rowStarts_[r] .. rowStarts_[r + 1])
    std::size_t width_ = 0;
};

// The text of an error code ("#DIV/0!").
std::string_view biffErrorText(std::uint32_t code);

} // namespace cohort
