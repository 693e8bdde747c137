// SPDX-License-Identifier: GPL-3.0-or-later
// What a load brought, in words for the person: per worksheet the rows imported and discarded, the
// first discarded rows with the reason, and whether no cohort row was found at all.
#pragma once

#include "cohort_stats/core/sheet_import.h"

#include <span>
#include <string>
#include <vector>

namespace cohort {

// The worksheets of one file as the import left them.
struct LoadedFile {
    std::string name;
    std::vector<SheetImportResult> sheets;
};

struct ImportReport {
    // One line: per file and worksheet the rows imported and discarded, or that the sheet was skipped.
    std::string summary;
    // For a person to read when something needs saying: the rows above a heading row, that no cohort row
    // was found (and why), and the first discarded rows with the reason; empty when every row was
    // imported and none was left above the headings.
    std::string details;
};

// "file: sheet "S": 4 rows imported, 1 rows discarded" or "...: headings not found, skipped"; for text
// how it was read after the sheet ("sheet "S" (Windows-1252, 12 records): ..."); with
// the rows above the heading row that were not read, and for text how its numbers were read
// ("(numbers read with decimal commas, as the fields are separated by semicolons)").
std::string sheetSummary(const std::string& file, const SheetImportResult& sheet);

// Why one row was discarded: "sheet "S", row 4, ID "P7": "n.d." in "VEXA (CSF)" is not a number".
std::string describeDiscardedRow(const std::string& sheet, const DiscardedRow& row);

ImportReport importReport(std::span<const LoadedFile> files);

} // namespace cohort
