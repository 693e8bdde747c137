#include "import_report.h"

#include <algorithm>
#include <numeric>

namespace cohort {

namespace {

// At most this many discarded rows are named in the details.
constexpr std::size_t kRowsNamed = 10;

std::string quoted(const std::string& text) {
    return '"' + text + '"';
}

std::string reasonText(const DiscardedRow& row) {
    switch (row.reason) {
    case DiscardReason::RowTooShort:
        return "the row ends before a value column";
    case DiscardReason::NotANumber:
        return quoted(row.text) + " in " + quoted(row.field) + " is not a number";
    case DiscardReason::NoAlbuminQuotient:
        return "no albumin quotient (values missing or 0)";
    case DiscardReason::NoVexaQuotient:
        return "no VEXA quotient (values missing or 0)";
    }
    return {};
}

// Why a file gave no row at all.
std::string noRowsText(const LoadedFile& file) {
    const auto recognised = [](const SheetImportResult& sheet) { return sheet.recognised; };
    const auto discarded = [](std::size_t sum, const SheetImportResult& sheet) {
        return sum + sheet.rowsDiscarded;
    };
    if (std::none_of(file.sheets.begin(), file.sheets.end(), recognised)) {
        return "No cohort rows were found in " + quoted(file.name) +
               ": no worksheet has the headings of a cohort table (ID, albumin and VEXA columns).";
    }
    const std::size_t rows =
        std::accumulate(file.sheets.begin(), file.sheets.end(), std::size_t{0}, discarded);
    if (rows == 0) {
        return "No cohort rows were found in " + quoted(file.name) +
               ": no row below the headings has an identification.";
    }
    return "No cohort rows were found in " + quoted(file.name) + ": all " + std::to_string(rows) +
           " rows were discarded.";
}

} // namespace

std::string sheetSummary(const std::string& file, const SheetImportResult& sheet) {
    std::string text = file + ": sheet " + quoted(sheet.sheet) + ": ";
    if (!sheet.recognised) {
        return text + "headings not found, skipped";
    }
    return text + std::to_string(sheet.rowsImported) + " rows imported, " +
           std::to_string(sheet.rowsDiscarded) + " rows discarded";
}

std::string describeDiscardedRow(const std::string& sheet, const DiscardedRow& row) {
    return "sheet " + quoted(sheet) + ", row " + std::to_string(row.sheetRow) + ", ID " + quoted(row.id) +
           ": " + reasonText(row);
}

ImportReport importReport(std::span<const LoadedFile> files) {
    ImportReport report;
    std::vector<std::string> paragraphs;
    std::vector<std::string> named;
    std::size_t discarded = 0;
    for (const LoadedFile& file : files) {
        std::size_t imported = 0;
        for (const SheetImportResult& sheet : file.sheets) {
            report.summary += (report.summary.empty() ? "" : "; ") + sheetSummary(file.name, sheet);
            imported += sheet.rowsImported;
            discarded += sheet.rowsDiscarded;
            for (const DiscardedRow& row : sheet.firstDiscarded) {
                if (named.size() < kRowsNamed) {
                    named.push_back(describeDiscardedRow(sheet.sheet, row));
                }
            }
        }
        if (file.sheets.empty()) {
            report.summary += (report.summary.empty() ? "" : "; ") + file.name + ": no worksheet";
        }
        if (imported == 0) {
            paragraphs.push_back(noRowsText(file));
        }
    }
    if (discarded > 0) {
        std::string list = std::to_string(discarded) + " rows were discarded:";
        for (const std::string& line : named) {
            list += "\n" + line;
        }
        if (discarded > named.size()) {
            list += "\n... and " + std::to_string(discarded - named.size()) + " more";
        }
        paragraphs.push_back(std::move(list));
    }
    for (const std::string& paragraph : paragraphs) {
        report.details += (report.details.empty() ? "" : "\n\n") + paragraph;
    }
    return report;
}

} // namespace cohort
