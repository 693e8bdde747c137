#include "cell.h"

#include <charconv>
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

void Row::set(std::size_t col, CellKind kind, std::string_view text) {
    if (kind == CellKind::Empty)
        return;
    if (col >= used_) {
        if (cells_.size() <= col)
            cells_.resize(col + 1);
        for (std::size_t i = used_; i < col; ++i) {
            cells_[i].kind = CellKind::Empty;
            cells_[i].text.clear();
        }
        used_ = col + 1;
    }
    cells_[col].kind = kind;
    cells_[col].text.assign(text);
}

std::string_view formatNumber(double value, NumberBuffer& buffer) {
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return {buffer.data(), result.ptr};
}

std::string formatNumber(double value) {
    NumberBuffer buffer;
    return std::string(formatNumber(value, buffer));
}

} // namespace cohort
