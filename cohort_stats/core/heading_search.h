// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the heading row and the columns of a worksheet by the alias table of the import.
#pragma once

#include "cohort_stats/core/workbook/cell.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace cohort {

// Positions found by the heading search; -1 until found. Column positions count from 0 (column A).
struct ColumnMap {
    long headingRow = -1;
    long id = -1;
    long group = -1;
    long albCsf = -1;
    long albSer = -1;
    long albQ = -1;
    long vexaCsf = -1;
    long vexaSer = -1;
    long vexaQ = -1;
    long symbols = -1;
    long active = -1; // "active", as the export writes it (the import reads it back)

    // Identification and heading row found, VEXA side complete (CSF and serum, or quotient) and
    // albumin side complete likewise: only then is the worksheet imported.
    bool importable() const;
};

// A heading as compared with the aliases: upper case, without blanks and points ("Lab. No." gives
// "LABNO", "Alb (CSF)" gives "ALB(CSF)").
std::string normalizeHeading(std::string_view text);

// The cohort field a heading names by the alias table ("Lab. No." and "ID" name "ID", "FKC" names
// "VEXA (CSF)", "active" names "active"); nothing when it names none or only the heading row ("Age").
std::optional<std::size_t> aliasField(std::string_view heading);

// Searches the first 50 rows and, in each, the first 50 cells, row by row and left to right. For
// each cell the first matching alias decides; every match moves the heading row to that row (the
// last match wins) and sets its column (except the age alias). The search stops once the VEXA and
// albumin columns, the identification and the heading row are found and the symbol column is found
// after column A. `rows` holds the sheet's first rows in order (more than 50 are ignored).
ColumnMap findHeadings(std::span<const Row> rows);

} // namespace cohort
