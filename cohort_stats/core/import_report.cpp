// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/import_report.h"

#include "cohort_stats/core/text_rules.h"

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
    case DiscardReason::Ambiguous:
        return quoted(row.text) + " in " + quoted(row.field) + " is ambiguous: " + row.hint;
    case DiscardReason::BeyondRange:
        return quoted(row.text) + " in " + quoted(row.field) + " " + beyondLargestNumberText();
    case DiscardReason::NoAlbuminQuotient:
        return "no albumin quotient (values missing or 0)";
    case DiscardReason::NoVexaQuotient:
        return "no VEXA quotient (values missing or 0)";
    }
    return {};
}

// How the numbers of a text workbook were read; nothing for a spreadsheet.
std::string textNumbersNote(char decimalSeparator) {
    if (decimalSeparator == ',') {
        return " (numbers read with decimal commas, as the fields are separated by semicolons)";
    }
    if (decimalSeparator == '.') {
        return " (numbers read with decimal points)";
    }
    return {};
}

// "row 3", "rows 1–4", "rows 1–2, 5" for ascending row numbers.
std::string rowRanges(const std::vector<std::size_t>& rows) {
    std::string text = rows.size() == 1 ? "row " : "rows ";
    for (std::size_t first = 0; first < rows.size();) {
        std::size_t last = first;
        while (last + 1 < rows.size() && rows[last + 1] == rows[last] + 1) {
            ++last;
        }
        text += (first == 0 ? "" : ", ") + std::to_string(rows[first]);
        if (last > first) {
            text += "\u2013" + std::to_string(rows[last]);
        }
        first = last + 1;
    }
    return text;
}

// "sheet "S": rows 1–4 are above the heading row and were not read."
std::string rowsAboveText(const SheetImportResult& sheet) {
    return "sheet " + quoted(sheet.sheet) + ": " + rowRanges(sheet.rowsAboveHeading) +
           (sheet.rowsAboveHeading.size() == 1 ? " is" : " are") + " above the heading row and " +
           (sheet.rowsAboveHeading.size() == 1 ? "was" : "were") + " not read.";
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
    std::string text = file + ": sheet " + quoted(sheet.sheet) +
                       (sheet.textNote.empty() ? "" : " (" + sheet.textNote + ")") + ": ";
    if (!sheet.recognised) {
        return text + "headings not found, skipped";
    }
    text += std::to_string(sheet.rowsImported) + " rows imported, " + std::to_string(sheet.rowsDiscarded) +
            " rows discarded";
    if (!sheet.rowsAboveHeading.empty()) {
        text += ", " + std::to_string(sheet.rowsAboveHeading.size()) + " rows above the heading row not read";
    }
    return text + textNumbersNote(sheet.textDecimalSeparator);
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
            if (!sheet.rowsAboveHeading.empty()) {
                paragraphs.push_back(rowsAboveText(sheet));
            }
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
