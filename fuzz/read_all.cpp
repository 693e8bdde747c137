// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/read_all.h"

#include "cohort_stats/core/workbook/workbook.h"

#include <stdexcept>

void readWholeWorkbook(std::string_view bytes, std::string_view name) {
    try {
        const auto workbook = cohort::openWorkbook(bytes, name);
        for (std::size_t sheet = 0; sheet < workbook->sheetCount(); ++sheet) {
            auto cursor = workbook->rows(sheet);
            cohort::Row row;
            std::size_t previous = 0;
            bool first = true;
            while (cursor->next(row)) {
                // Rows come in order, each cell inside the row's size.
                if (!first && row.index != previous + 1)
                    __builtin_trap();
                first = false;
                previous = row.index;
                for (std::size_t col = 0; col < row.size(); ++col)
                    (void)row.at(col).text.size();
            }
        }
    } catch (const cohort::WorkbookError&) {
    }
}
