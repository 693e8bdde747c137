#include "import_report.h"

#include <gtest/gtest.h>

namespace cohort {
namespace {

SheetImportResult sheet(const char* name, bool recognised, std::size_t imported,
                        std::vector<DiscardedRow> discarded, std::size_t moreDiscarded = 0) {
    return {name, recognised, imported, discarded.size() + moreDiscarded, std::move(discarded)};
}

TEST(ImportReport, SummaryNamesEverySheetAndDetailsNameTheDiscardedRows) {
    const LoadedFile files[] = {
        {"cohort.xlsx",
         {sheet("Data", true, 4, {{7, "P7", DiscardReason::NotANumber, "VEXA (CSF)", "n.d."}}),
          sheet("Notes", false, 0, {})}}};
    const ImportReport report = importReport(files);
    EXPECT_EQ(report.summary, "cohort.xlsx: sheet \"Data\": 4 rows imported, 1 rows discarded; "
                              "cohort.xlsx: sheet \"Notes\": headings not found, skipped");
    EXPECT_EQ(report.details, "1 rows were discarded:\n"
                              "sheet \"Data\", row 7, ID \"P7\": \"n.d.\" in \"VEXA (CSF)\" is not a number");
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
