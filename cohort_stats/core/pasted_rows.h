// SPDX-License-Identifier: GPL-3.0-or-later
// Rows pasted into the cohort table as tab-separated text (as a spreadsheet copies them): each cell
// read as a person types it into the grid, each row then completed and judged as an imported row is.
#pragma once

#include "cohort_stats/core/cohort_row.h"
#include "cohort_stats/core/sheet_import.h"
#include "typed_number/typed_number.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cohort {

// Stores `text` typed or pasted into `field` of `row`: a number field takes a point or a comma as the
// decimal separator and is emptied by a blank text, "active" takes a truth value (readTruthValue) and
// is left as it is by a blank text. Answers false, changing nothing, for a text the field cannot take
// (parseTypedNumber with `grouping`).
bool storeTypedCell(CohortRow& row, std::size_t field, std::string_view text,
                    typed::DigitGrouping grouping = typed::DigitGrouping::Other);

// The refused rows named, as the import report names its discarded rows.
inline constexpr std::size_t kRefusedRowsNamed = 10;

struct PastedRows {
    std::vector<CohortRow> rows;      // the rows taken, in the order given, "Nr." not yet given
    std::size_t refusedCount = 0;     // the lines with cells that were not taken
    std::vector<std::string> refused; // the first kRefusedRowsNamed of them: "row 3, ID "x": why"
};

// Reads `text`: lines of tab-separated cells. When the cells of the first line name fields (by their
// names or by the headings the import recognises, "Lab. No.", "Gruppe", "FKC"; empty cells skip their
// column), that line gives the columns; otherwise the cells fill `columns` in order. "Nr." is never
// taken from the text; a row is active, as an imported one, unless its "active" cell says otherwise.
// Blank lines are passed over. A row is refused, with the reason, when a cell cannot be stored in its
// field, when its identification is missing or shows no character, or when a quotient cannot be
// computed. `control` reports the lines read (ImportProgress::rowsRead, bytesRead the bytes of text)
// and stops the reading with ImportStopped.
PastedRows readPastedRows(std::string_view text, std::span<const std::size_t> columns,
                          typed::DigitGrouping grouping = typed::DigitGrouping::Other,
                          const ImportControl& control = {});

// The text a copy of `rows` gives: a line of the field names of `columns`, then one line per row,
// cells separated by tabs; numbers with `decimalSeparator`, as many digits as tell the value exactly.
std::string copiedRowsText(std::span<const CohortRow* const> rows, std::span<const std::size_t> columns,
                           char decimalSeparator);

} // namespace cohort
