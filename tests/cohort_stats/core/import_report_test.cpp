// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/import_report.h"

#include <gtest/gtest.h>

namespace cohort {
namespace {

SheetImportResult sheet(const char* name, bool recognised, std::size_t imported,
                        std::vector<DiscardedRow> discarded, std::size_t moreDiscarded = 0) {
    SheetImportResult result;
    result.sheet = name;
    result.recognised = recognised;
    result.rowsImported = imported;
    result.rowsDiscarded = discarded.size() + moreDiscarded;
    result.firstDiscarded = std::move(discarded);
    return result;
}

TEST(ImportReport, SummaryNamesEverySheetAndDetailsNameTheDiscardedRows) {
    const LoadedFile files[] = {{"cohort.xlsx",
                                 {sheet("Data", true, 4,
                                        {{7, "P7", DiscardReason::NotANumber, "VEXA (CSF)", "n.d."},
                                         {9, "P9", DiscardReason::BeyondRange, "ALB (CSF)", "1e+308"}}),
                                  sheet("Notes", false, 0, {})}}};
    const ImportReport report = importReport(files);
    EXPECT_EQ(report.summary, "cohort.xlsx: sheet \"Data\": 4 rows imported, 2 rows discarded; "
                              "cohort.xlsx: sheet \"Notes\": headings not found, skipped");
    EXPECT_EQ(report.details, "2 rows were discarded:\n"
                              "sheet \"Data\", row 7, ID \"P7\": \"n.d.\" in \"VEXA (CSF)\" is not a number\n"
                              "sheet \"Data\", row 9, ID \"P9\": \"1e+308\" in \"ALB (CSF)\" is beyond the "
                              "largest number a cell takes (1000000)");
}

TEST(ImportReport, SaysHowTextNumbersWereReadAndNamesTheRowsAboveTheHeadingRow) {
    struct Case {
        char decimalSeparator;
        std::vector<std::size_t> above;
        const char* summary;
        const char* details;
    };
    const Case cases[] = {
        {0, {}, "f: sheet \"S\": 2 rows imported, 0 rows discarded", ""},
        {',',
         {},
         "f: sheet \"S\": 2 rows imported, 0 rows discarded (numbers read with decimal commas, as the fields "
         "are separated by semicolons)",
         ""},
        {'.', {}, "f: sheet \"S\": 2 rows imported, 0 rows discarded (numbers read with decimal points)", ""},
        {0,
         {1, 2, 3, 4},
         "f: sheet \"S\": 2 rows imported, 0 rows discarded, 4 rows above the heading row not read",
         "sheet \"S\": rows 1\u20134 are above the heading row and were not read."},
        {0,
         {2},
         "f: sheet \"S\": 2 rows imported, 0 rows discarded, 1 rows above the heading row not read",
         "sheet \"S\": row 2 is above the heading row and was not read."},
        {0,
         {1, 3, 4, 7},
         "f: sheet \"S\": 2 rows imported, 0 rows discarded, 4 rows above the heading row not read",
         "sheet \"S\": rows 1, 3\u20134, 7 are above the heading row and were not read."},
    };
    for (const Case& c : cases) {
        SheetImportResult imported = sheet("S", true, 2, {});
        imported.textDecimalSeparator = c.decimalSeparator;
        imported.rowsAboveHeading = c.above;
        const LoadedFile files[] = {{"f", {imported}}};
        const ImportReport report = importReport(files);
        EXPECT_EQ(report.summary, c.summary);
        EXPECT_EQ(report.details, c.details);
    }
}

TEST(ImportReport, NamesTheFirstTenDiscardedRowsAndCountsTheRest) {
    std::vector<DiscardedRow> rows;
    for (std::size_t i = 0; i < kDiscardedRowsKept; ++i) {
        rows.push_back({i + 2, "R" + std::to_string(i), DiscardReason::NoAlbuminQuotient, "", ""});
    }
    const LoadedFile files[] = {{"big.csv", {sheet("big", true, 3, rows, 5)}}};
    const std::string details = importReport(files).details;
    EXPECT_EQ(details.rfind("15 rows were discarded:\n", 0), 0u) << details;
    EXPECT_NE(details.find("row 11, ID \"R9\": no albumin quotient"), std::string::npos) << details;
    EXPECT_NE(details.find("\n... and 5 more"), std::string::npos) << details;
}

TEST(ImportReport, SaysWhenNoCohortRowWasFound) {
    struct Case {
        std::vector<SheetImportResult> sheets;
        const char* expected;
    };
    const Case cases[] = {
        {{}, "No cohort rows were found in \"f.xlsx\": no worksheet has the headings"},
        {{sheet("S", false, 0, {})},
         "No cohort rows were found in \"f.xlsx\": no worksheet has the headings"},
        {{sheet("S", true, 0, {})}, "No cohort rows were found in \"f.xlsx\": no row below the headings"},
        {{sheet("S", true, 0, {{2, "A", DiscardReason::NoVexaQuotient, "", ""}})},
         "No cohort rows were found in \"f.xlsx\": all 1 rows were discarded.\n\n1 rows were discarded:\n"
         "sheet \"S\", row 2, ID \"A\": no VEXA quotient"},
    };
    for (const Case& c : cases) {
        const LoadedFile files[] = {{"f.xlsx", c.sheets}};
        const std::string details = importReport(files).details;
        EXPECT_EQ(details.rfind(c.expected, 0), 0u) << details;
    }
    const LoadedFile some[] = {{"f.xlsx", {sheet("S", true, 1, {})}}};
    EXPECT_EQ(importReport(some).details, "");
}

} // namespace
} // namespace cohort
