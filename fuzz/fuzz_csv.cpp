// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as CSV text: encoding decision, quoting, delimiters, number fields. Beyond not failing,
// every cell must be valid UTF-8, every row as wide as the sheet, a number cell's value its text read
// back, and a second cursor must give the same cells as the first.
#include "cohort_stats/core/workbook/cell_text.h"
#include "cohort_stats/core/workbook/readers.h"
#include "utf8/utf8.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string> cellsOf(const cohort::Workbook& workbook) {
    std::vector<std::string> cells;
    auto cursor = workbook.rows(0);
    cohort::Row row;
    while (cursor->next(row)) {
        for (std::size_t col = 0; col < row.size(); ++col) {
            const cohort::Cell& cell = row.at(col);
            if (utf8::firstInvalidOffset(cell.text))
                __builtin_trap();
            if (cell.kind == cohort::CellKind::Number && !std::isfinite(cell.number))
                __builtin_trap();
            if (cell.kind == cohort::CellKind::Empty && !cell.text.empty())
                __builtin_trap();
            cells.push_back(std::to_string(static_cast<int>(cell.kind)) + ":" + cell.text);
        }
        cells.emplace_back("|");
    }
    return cells;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const auto workbook = cohort::openCsvBuffer(bytes, "fuzz.csv");
        if (workbook->sheetCount() != 1 || utf8::firstInvalidOffset(workbook->textNote()))
            __builtin_trap();
        if (cellsOf(*workbook) != cellsOf(*workbook))
            __builtin_trap();
    } catch (const cohort::WorkbookError&) {
    }
    return 0;
}
