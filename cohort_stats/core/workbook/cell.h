// SPDX-License-Identifier: GPL-3.0-or-later
// One worksheet cell and one worksheet row as the workbook readers yield them.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cohort {

enum class CellKind { Empty, Text, Number, Boolean, Error };

// A cell's kind and its text: text as is, a number in the shortest point-decimal
// form that reads back to the same double ("3.122362869", "1", "100000"; formatNumber), or for CSV
// the field exactly as written,
// a Boolean as "TRUE" or "FALSE", an error as its code ("#DIV/0!"), an empty cell as "".
// A formula cell is its cached value.
struct Cell {
    CellKind kind = CellKind::Empty;
    std::string text;
    double number = 0; // the value of a Number cell (its text read back), else 0

    bool empty() const { return kind == CellKind::Empty; }
};

// One row of a worksheet. A row without any filled cell has no cells (size() == 0);
// any other row holds cells up to the sheet's last used column, the trailing ones empty.
class Row {
public:
    std::size_t index = 0; // 0 = the sheet's first row

    // Number of cells: 0 for an empty row, else the sheet's used width (at least
    // up to the row's own last filled cell).
    std::size_t size() const { return used_ == 0 ? 0 : std::max(width_, used_); }
    bool empty() const { return used_ == 0; }

    // The cell at column position col (0 = column A); throws std::out_of_range
    // when col >= size().
    const Cell& at(std::size_t col) const;

    // Filling by the readers: clear() starts a new row, set() stores a filled cell
    // (an Empty kind is ignored), setNumber() a number cell whose value the reader holds.
    void clear(std::size_t rowIndex, std::size_t sheetWidth);
    void set(std::size_t col, CellKind kind, std::string_view text);
    void setNumber(std::size_t col, double value, std::string_view text);

private:
    Cell& filled(std::size_t col);

    std::vector<Cell> cells_; // up to the last filled cell
    std::size_t used_ = 0;    // cells_ entries in use (storage is reused across rows)
    std::size_t width_ = 0;
};

// The shortest point-decimal text of a double that reads back to the same value, as a spreadsheet's
// General format shows it: "100000", "0.00001", "-2.5"; the exponent form only from 1e15 ("1e+15")
// and below 1e-15.
std::string formatNumber(double value);
// The same text written into `buffer`, for readers that format a number per cell.
using NumberBuffer = std::array<char, 48>;
std::string_view formatNumber(double value, NumberBuffer& buffer);

} // namespace cohort
