// What a load brought, in words for the person: per worksheet the rows imported and discarded, the
// first discarded rows with the reason, and whether no cohort row was found at all.
#pragma once

#include "sheet_import.h"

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
    // For a person to read when something needs saying: that no cohort row was found (and why), and the
    // first discarded rows with the reason; empty when every row was imported.
    std::string details;
};

// "file: sheet "S": 4 rows imported, 1 rows discarded" or "...: headings not found, skipped".
std::string sheetSummary(const std::string& file, const SheetImportResult& sheet);

// Why one row was discarded: "sheet "S", row 4, ID "P7": "n.d." in "VEXA (CSF)" is not a number".
std::string describeDiscardedRow(const std::string& sheet, const DiscardedRow& row);

ImportReport importReport(std::span<const LoadedFile> files);

} // namespace cohort
