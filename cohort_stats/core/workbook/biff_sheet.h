// The filled cells of one BIFF worksheet in row and column order. Cells are kept as they
// come, so memory follows the cells that exist, never the size a DIMENSION record declares.
// A formula cell is its cached result; empty and blank cells are left out.
#pragma once

#include "biff_book.h"
#include "cell.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cohort {

struct BiffCell {
    std::uint32_t row = 0;
    std::uint16_t col = 0;
    CellKind kind = CellKind::Empty;
    bool sharedText = false; // a Text cell's index is into the shared strings, else into the sheet's texts
    std::uint32_t index = 0; // Text: index of the text; Boolean: 0 or 1; Error: the error code
    double number = 0;
};

struct BiffSheetCells {
    std::vector<BiffCell> cells;
    std::vector<std::string> texts; // texts of LABEL cells and of formula results
    std::size_t width = 0;          // last filled column + 1
};

BiffSheetCells readBiffSheet(const BiffBook& book, std::size_t sheet);

// The text of an error code ("#DIV/0!").
std::string_view biffErrorText(std::uint32_t code);

} // namespace cohort
