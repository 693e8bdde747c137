// SPDX-License-Identifier: GPL-3.0-or-later
// Rows pasted into the cohort table as tab-separated text (as a spreadsheet copies them): each cell
// read as a person types it into the grid, each row then completed and judged as an imported row is.
#pragma once

#include "cohort_stats/core/cohort_row.h"
#include "typed_number/typed_number.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cohort {

// Stores `text` typed or pasted into `field` of `row`: a number field takes a point or a comma as the
// decimal separator and is emptied by a blank text, "active" takes 1/0, true/false (wahr/falsch).
// Answers false, changing nothing, for a text the field cannot take (parseTypedNumber with `grouping`).
bool storeTypedCell(CohortRow& row, std::size_t field, std::string_view text,
                    typed::DigitGrouping grouping = typed::DigitGrouping::Other);

struct PastedRows {
    std::vector<CohortRow> rows;      // the rows taken, in the order given, "Nr." not yet given
    std::vector<std::string> refused; // per row not taken: "row 3, ID "x": why"
};

// Reads `text`: lines of tab-separated cells. When every cell of the first line names a field, that line
// gives the columns; otherwise the cells fill `columns` in order. "Nr." is never taken from the text;
// a row without "active" is inactive, as a typed one. A row is refused when a cell of a number field
// is not a number, when it has no identification, or when its quotients cannot be computed.
PastedRows readPastedRows(std::string_view text, std::span<const std::size_t> columns,
                          typed::DigitGrouping grouping = typed::DigitGrouping::Other);

// The text a copy of `rows` gives: a line of the field names of `columns`, then one line per row,
// cells separated by tabs; numbers with `decimalSeparator`, as many digits as tell the value exactly.
std::string copiedRowsText(std::span<const CohortRow* const> rows, std::span<const std::size_t> columns,
                           char decimalSeparator);

} // namespace cohort
