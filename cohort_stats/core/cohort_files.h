// SPDX-License-Identifier: GPL-3.0-or-later
// Loading workbooks into the cohort table: the built-in template "Vorlage" and Excel files chosen by
// the user, and writing the two example workbooks at start.
#pragma once

#include "cohort_stats/core/excel_mem_table.h"
#include "cohort_stats/core/sheet_import.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace cohort {

// The bytes of the built-in template workbook "Vorlage" (XLSX).
std::string_view templateWorkbook();

// Imports every worksheet of the template into `table` (appending): at start this gives the row
// "Example A".
std::vector<SheetImportResult> loadTemplate(ExcelMemTable& table);

// Imports every worksheet of the workbook file at `path` into `table`, appending, reporting progress
// and looking at the stop flag of `control`. Throws WorkbookError naming the file when it cannot be
// read, ImportStopped when stopped; rows of sheets read before stay.
std::vector<SheetImportResult> loadExcelFile(const std::filesystem::path& path, ExcelMemTable& table,
                                             const ImportControl& control = {});

// The user's data folder of the program: $XDG_DATA_HOME/VEXA, or ~/.local/share/VEXA.
std::filesystem::path userDataFolder();

// Writes the template as "Example.xlsx" (the template itself) and "Example.xls" (its cells, the
// formula cell as its value, since the Excel 97-2003 writer keeps no formulas) into `programFolder`,
// replacing files of those names; when that folder cannot be written, into `fallbackFolder` (created
// if needed). Returns the folder written to; throws WorkbookError when neither can be written.
std::filesystem::path writeExampleFiles(const std::filesystem::path& programFolder,
                                        const std::filesystem::path& fallbackFolder);

} // namespace cohort
