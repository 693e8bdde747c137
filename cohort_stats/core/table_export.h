// SPDX-License-Identifier: GPL-3.0-or-later
// "Save to Excel": the whole cohort table as one worksheet "VEXA", headings in row 1.
#pragma once

#include "cohort_stats/core/excel_mem_table.h"

#include <filesystem>
#include <string>

namespace cohort {

// Writes every row of `table` (active or not, in table order) under the 28 field names: text fields as
// text cells, whole-number fields as numbers with 0 decimals, "active" as a Boolean cell, reals as
// numbers with 6 decimals, "Nr." as a number with 0 decimals; empty numbers as 0, empty texts as "", empty
// Booleans as false. The extension (".xlsx" or ".xls", any letter case) chooses the format; any other
// extension, or more rows than a worksheet of the format holds besides the headings (1 048 575 in XLSX,
// 65 535 in XLS), throws WorkbookError and writes nothing. The file appears only when complete. The table's
// current row is left on its last row. Answers a note for the user about texts the format could not keep
// whole (in XLSX: NUL and other control characters, U+FFFE, U+FFFF), or an empty text.
std::string DoExport(ExcelMemTable& table, const std::filesystem::path& filename);

// A copy of `table`'s rows, each with its "Nr.": what a worker thread exports while the window goes on.
ExcelMemTable snapshotForExport(const ExcelMemTable& table);

// The bytes of the workbook DoExport writes for `filename` (whose extension chooses the format), written
// into a private temporary folder that is removed again: for a caller that writes the file itself (on
// a worker thread, through its own safe writer). `note` receives DoExport's note.
std::string exportedWorkbookBytes(ExcelMemTable& table, const std::filesystem::path& filename,
                                  std::string& note);

// The same for code outside the VEXA window: writes the table as a workbook.
inline std::string exportWorkbook(ExcelMemTable& table, const std::filesystem::path& filename) {
    return DoExport(table, filename);
}

} // namespace cohort
