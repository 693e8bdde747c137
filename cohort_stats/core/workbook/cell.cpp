// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/workbook/cell.h"

#include "cohort_stats/core/workbook/cell_text.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace cohort {

const Cell& Row::at(std::size_t col) const {
    static const Cell empty;
    if (col < used_)
        return cells_[col];
    if (col < size())
        return empty;
    throw std::out_of_range("row " + std::to_string(index + 1) + " has no column " + std::to_string(col + 1));
}

void Row::clear(std::size_t rowIndex, std::size_t sheetWidth) {
    index = rowIndex;
    width_ = sheetWidth;
    used_ = 0;
}

Cell& Row::filled(std::size_t col) {
    if (col >= used_) {
        if (cells_.size() <= col)
            cells_.resize(col + 1);
        for (std::size_t i = used_; i < col; ++i) {
            cells_[i].kind = CellKind::Empty;
            cells_[i].text.clear();
            cells_[i].number = 0;
        }
        used_ = col + 1;
    }
    return cells_[col];
}

void Row::set(std::size_t col, CellKind kind, std::string_view text) {
    if (kind == CellKind::Number) {
        setNumber(col, parseNumber(text).value_or(0.0), text);
    } else if (kind != CellKind::Empty) {
        Cell& cell = filled(col);
        cell.kind = kind;
        cell.text.assign(text);
        cell.number = 0;
    }
}

void Row::setNumber(std::size_t col, double value, std::string_view text) {
    Cell& cell = filled(col);
    cell.kind = CellKind::Number;
    cell.text.assign(text);
    cell.number = value;
}

// As a spreadsheet's General format shows a number: fixed notation without an exponent from 1e-15
// up to below 1e15 (so an identification 100000 stays "100000"), the exponent form only beyond;
// always the fewest digits that read back to the same double. Negative zero is "0".
std::string_view formatNumber(double value, NumberBuffer& buffer) {
    constexpr double kFixedBelow = 1e15;
    constexpr double kFixedFrom = 1e-15;
    if (value == 0) {
        buffer[0] = '0';
        return {buffer.data(), 1};
    }
    const double magnitude = std::fabs(value);
    const bool fixed = magnitude < kFixedBelow && magnitude >= kFixedFrom;
    const auto result =
        fixed ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed)
              : std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return {buffer.data(), result.ptr};
}

std::string formatNumber(double value) {
    NumberBuffer buffer;
    return std::string(formatNumber(value, buffer));
}

} // namespace cohort
