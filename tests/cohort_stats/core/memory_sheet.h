// SPDX-License-Identifier: GPL-3.0-or-later
// A worksheet held in the test as a table of cell texts, read through the workbook row cursor.
// Empty texts are empty cells; texts that read as numbers become number cells.
#pragma once

#include "cohort_stats/core/text_rules.h"
#include "cohort_stats/core/workbook/workbook.h"

#include <algorithm>
#include <string>
#include <vector>

namespace cohort::testing {

using SheetTexts = std::vector<std::vector<std::string>>;

class MemorySheet : public RowCursor {
public:
    // `width` is the sheet's used width; 0 takes the widest row.
    explicit MemorySheet(SheetTexts rows, std::size_t width = 0) : rows_(std::move(rows)), width_(width) {
        for (const auto& row : rows_) {
            if (width == 0) {
                width_ = std::max(width_, row.size());
            }
        }
    }

    bool next(Row& row) override {
        if (next_ >= rows_.size()) {
            return false;
        }
        row.clear(next_, width_);
        const auto& texts = rows_[next_];
        for (std::size_t col = 0; col < texts.size(); ++col) {
            if (!texts[col].empty()) {
                row.set(col, parsePointNumber(texts[col]) ? CellKind::Number : CellKind::Text, texts[col]);
            }
        }
        ++next_;
        return true;
    }

private:
    SheetTexts rows_;
    std::size_t width_ = 0;
    std::size_t next_ = 0;
};

} // namespace cohort::testing
