// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/sheet_import.h"

#include "cohort_stats/core/import_report.h"
#include "cohort_stats/core/workbook/workbook.h"
#include "tests/cohort_stats/core/memory_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cohort {
namespace {

using testing::MemorySheet;
using testing::SheetTexts;

const std::vector<std::string> kTemplateHeadings{
    "ID", "GROUP", "VEXA (CSF)", "VEXA (Ser)", "VEXA (Q)", "ALB (CSF)", "ALB (Ser)", "ALB (Q)", "SYMBOLS"};
const std::vector<std::string> kTemplateRow{"Example A", "1",    "0.8",         "11.89", "67.283431",
                                            "148",       "47.4", "3.122362869", "3"};

SheetImportResult importTexts(const SheetTexts& texts, ExcelMemTable& table, std::size_t width = 0) {
    MemorySheet sheet(texts, width);
    return importSheet(sheet, table, "Sheet1");
}

std::vector<std::string> ids(const ExcelMemTable& table) {
    std::vector<std::string> result;
    for (const CohortRow& row : table.rows()) {
        result.push_back(row.text("ID"));
    }
    return result;
}

TEST(SheetImport, TemplateSheetGivesOneCompleteActiveRow) {
    ExcelMemTable table;
    const SheetImportResult result = importTexts({kTemplateHeadings, kTemplateRow}, table);
    EXPECT_TRUE(result.recognised);
    EXPECT_EQ(result.rowsImported, 1u);
    EXPECT_EQ(result.rowsDiscarded, 0u);
    ASSERT_EQ(table.rowCount(), 1u);
    const CohortRow& row = table.row(0);
    EXPECT_TRUE(row.boolean("active"));
    EXPECT_EQ(row.text("ID"), "Example A");
    EXPECT_EQ(row.text("GROUP"), "1");
    EXPECT_EQ(row.integer("SYMBOLS"), 3);
    EXPECT_EQ(row.integer("SYMBOLSIZE"), 300);
    EXPECT_EQ(row.real("ALB (Q)"), 3.1);
    EXPECT_EQ(row.real("VEXA (Q)"), 67.2);
    EXPECT_EQ(row.real("VEXA IF"), 80.339);
    EXPECT_TRUE(row.isEmpty("Alb_I"));
    EXPECT_TRUE(row.isEmpty("Option_3"));
}

TEST(SheetImport, DiscardedRowsAreNamedWithTheirReason) {
    ExcelMemTable table;
    const SheetImportResult result =
        importTexts({{"ID", "ALB (CSF)", "ALB (Ser)", "VEXA (CSF)", "VEXA (Ser)"},
                     {"good", "148", "47.4", "0.8", "11.89"},
                     {"no-albumin", "", "", "0.8", "11.89"},
                     {"nd", "148", "47.4", "n.d.", "11.89"},
                     {"comma", "148,5", "47.4", "0.8", "11.89"},
                     {"no-vexa", "148", "47.4", "0", "11.89"},
                     {"huge", "148", "1e308", "0.8", "11.89"},
                     {"largest", "1e6", "47.4", "0.8", "11.89"},
                     {"short", "148"}},
                    table, 3);
    EXPECT_EQ(ids(table), (std::vector<std::string>{"good", "largest"}));
    EXPECT_EQ(result.rowsDiscarded, 6u);
    struct Expected {
        std::size_t sheetRow;
        const char* id;
        DiscardReason reason;
        const char* field;
        const char* text;
    };
    const Expected expected[] = {
        {3, "no-albumin", DiscardReason::NoAlbuminQuotient, "", ""},
        {4, "nd", DiscardReason::NotANumber, "VEXA (CSF)", "n.d."},
        {5, "comma", DiscardReason::NotANumber, "ALB (CSF)", "148,5"},
        {6, "no-vexa", DiscardReason::NoVexaQuotient, "", ""},
        {7, "huge", DiscardReason::BeyondRange, "ALB (Ser)", "1e308"},
        {9, "short", DiscardReason::RowTooShort, "", ""},
    };
    ASSERT_EQ(result.firstDiscarded.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const DiscardedRow& row = result.firstDiscarded[i];
        EXPECT_EQ(row.sheetRow, expected[i].sheetRow) << i;
        EXPECT_EQ(row.id, expected[i].id) << i;
        EXPECT_EQ(row.reason, expected[i].reason) << i;
        EXPECT_EQ(row.field, expected[i].field) << i;
        EXPECT_EQ(row.text, expected[i].text) << i;
    }
}

TEST(SheetImport, AliasHeadingsAreRecognised) {
    ExcelMemTable table;
    importTexts({{"Lab. No.", "Gruppe", "Alb (CSF)", "Alb (Ser)", "FKC", "FKS", "Punktart"},
                 {"P1", "MS-group-long", "148", "47.4", "0.8", "11.89", "2"}},
                table);
    ASSERT_EQ(table.rowCount(), 1u);
    EXPECT_EQ(table.row(0).text("GROUP"), "MS-group-long"); // the whole group text
    EXPECT_EQ(table.row(0).real("ALB (Q)"), 3.1);
    EXPECT_EQ(table.row(0).real("VEXA (Q)"), 67.2);
    EXPECT_EQ(table.row(0).integer("SYMBOLS"), 2);
}

// The "active" column the export writes is read back, wherever it stands; a cell that is no truth value
// leaves the row active, as every imported row.
TEST(SheetImport, TheActiveColumnIsReadBack) {
    const struct {
        std::string cell;
        bool active;
    } cases[] = {{"FALSE", false}, {"TRUE", true}, {"0", false}, {"1", true}, {"falsch", false},
                 {"wahr", true},   {"", true},     {"x", true},  {"2", true}, {"no", false}};
    for (const auto& c : cases) {
        ExcelMemTable table;
        importTexts({{"Nr.", "active", "ID", "ALB (Q)", "VEXA (Q)"}, {"1", c.cell, "P1", "6", "40"}}, table);
        ASSERT_EQ(table.rowCount(), 1u) << c.cell;
        EXPECT_EQ(table.row(0).boolean("active"), c.active) << c.cell;
    }
    ExcelMemTable table;
    importTexts({{"ID", "ALB (Q)", "VEXA (Q)", "Aktiv"}, {"P1", "6", "40", "FALSE"}}, table);
    EXPECT_FALSE(table.row(0).boolean("active"));
}

// Numbers read where the table holds text are written as a spreadsheet shows them; a CSV field as
// written; in text with decimal commas a value "1.500" is discarded as ambiguous, not read as 1.5.
TEST(SheetImport, NumbersInTextFieldsAndAmbiguousValues) {
    const std::string csv = "ID;GROUP;ALB (CSF);ALB (Ser);VEXA (CSF);VEXA (Ser)\n"
                            "100000;200000;148;47,4;0,8;11,89\n"
                            "0023000000;1e3;148;47,4;0,8;11,89\n"
                            "P3;MS;1.500;47,4;0,8;11,89\n"
                            "P4;MS;148;47,4;1.500;11,89\n";
    ExcelMemTable table;
    const auto results = importWorkbook(*openWorkbook(csv, "ids.csv"), table);
    ASSERT_EQ(table.rowCount(), 2u);
    EXPECT_EQ(table.row(0).text("ID"), "100000");
    EXPECT_EQ(table.row(0).text("GROUP"), "200000");
    EXPECT_EQ(table.row(1).text("ID"), "0023000000");
    EXPECT_EQ(table.row(1).text("GROUP"), "1e3");
    ASSERT_EQ(results.at(0).firstDiscarded.size(), 2u);
    EXPECT_EQ(describeDiscardedRow("ids", results[0].firstDiscarded[0]),
              "sheet \"ids\", row 4, ID \"P3\": \"1.500\" in \"ALB (CSF)\" is ambiguous: write 1500 or 1,5");
    EXPECT_EQ(results[0].firstDiscarded[1].field, "VEXA (CSF)");

    ExcelMemTable numbers;
    importTexts({{"ID", "GROUP", "ALB (Q)", "VEXA (Q)"}, {"100000", "23000000", "6", "40"}}, numbers);
    EXPECT_EQ(numbers.row(0).text("ID"), "100000");
    EXPECT_EQ(numbers.row(0).text("GROUP"), "23000000");
}

TEST(SheetImport, QuotientOnlySheetKeepsQuotientsAndLeavesDerivedValuesEmpty) {
    ExcelMemTable table;
    importTexts({{"ID", "QAlb", "QK"}, {"S1", "5.55", "20.25"}, {"S2", "7", "30"}}, table);
    ASSERT_EQ(table.rowCount(), 2u);
    EXPECT_EQ(table.row(0).real("ALB (Q)"), 5.55);
    EXPECT_EQ(table.row(0).real("VEXA (Q)"), 20.25);
    EXPECT_EQ(table.row(0).integer("SYMBOLS"), 1);
    for (const char* field :
         {"VEXA LOC", "VEXA IF", "Q LIM", "Q MEAN", "VEXA Loc (mean)", "VEXA IF (mean)"}) {
        EXPECT_TRUE(table.row(0).isEmpty(field)) << field;
    }
}

TEST(SheetImport, ValueColumnInColumnAIsNeverRead) {
    ExcelMemTable table;
    const SheetImportResult result = importTexts({{"QK", "ID", "QAlb"}, {"20", "S1", "5"}}, table);
    EXPECT_TRUE(result.recognised);
    EXPECT_EQ(result.rowsImported, 0u); // VEXA (Q) read as 0: unusable
    EXPECT_EQ(result.rowsDiscarded, 1u);

    importTexts({{"ID", "QAlb", "QK"}, {"S1", "5", "20"}}, table);
    EXPECT_EQ(ids(table), std::vector<std::string>{"S1"}); // identification in column A is read
}

TEST(SheetImport, KS12IdentificationMovesTheHeadingRow) {
    ExcelMemTable table;
    const SheetImportResult result =
        importTexts({{"ID", "QAlb", "QK"}, {"A1", "5", "20"}, {"KS12", "6", "21"}, {"A3", "7", "22"}}, table);
    EXPECT_TRUE(result.recognised);
    // "KS12" was taken as a VEXA serum heading in column A; the import starts below it, and the rows
    // above it are named for the report.
    EXPECT_EQ(ids(table), std::vector<std::string>{"A3"});
    EXPECT_EQ(result.rowsAboveHeading, (std::vector<std::size_t>{1, 2}));
}

TEST(SheetImport, AnIdentificationHoldingKsBelowTheHeadingsLeavesTheRowsAboveItNamed) {
    ExcelMemTable table;
    const SheetImportResult result = importTexts({{"ID", "QAlb", "QK"},
                                                  {"P1", "5", "20"},
                                                  {"P2", "6", "21"},
                                                  {"P3", "7", "22"},
                                                  {"Brooks", "8", "23"},
                                                  {"P6", "9", "24"}},
                                                 table);
    EXPECT_EQ(result.rowsAboveHeading, (std::vector<std::size_t>{1, 2, 3, 4}));
    const LoadedFile files[] = {{"lab.xlsx", {result}}};
    EXPECT_NE(importReport(files).details.find(
                  "sheet \"Sheet1\": rows 1\u20134 are above the heading row and were not read."),
              std::string::npos)
        << importReport(files).details;
}

TEST(SheetImport, OnlyRowsHoldingACellAboveTheHeadingRowAreNamed) {
    ExcelMemTable table;
    const SheetImportResult result =
        importTexts({{"Lab export"}, {}, {"ID", "QAlb", "QK", "SYMBOLS"}, {"P1", "5", "20", "1"}}, table);
    EXPECT_EQ(ids(table), std::vector<std::string>{"P1"});
    EXPECT_EQ(result.rowsAboveHeading, std::vector<std::size_t>{1});
}

TEST(SheetImport, ThreeEmptyRowsAreSkippedAndFourEndTheSheet) {
    ExcelMemTable table;
    SheetTexts texts{{"ID", "QAlb", "QK", "SYMBOLS"},
                     {"A", "5", "20", "0"},
                     {},
                     {},
                     {},
                     {"B", "5", "20", "0"},
                     {"", "1", "1", "1"},
                     {},
                     {},
                     {},
                     {"C", "5", "20", "0"}};
    const SheetImportResult result = importTexts(texts, table);
    EXPECT_EQ(ids(table), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(result.rowsImported, 2u);
}

TEST(SheetImport, DecimalCommasAndTextAreReadAsZero) {
    ExcelMemTable table;
    const SheetImportResult result = importTexts({{"ID", "QAlb", "QK", "SYMBOLS"},
                                                  {"comma", "5,5", "20", "x"},
                                                  {"nd", "5", "n.d.", "2"},
                                                  {"ok", "5.5", "20", "x"}},
                                                 table);
    EXPECT_EQ(ids(table), std::vector<std::string>{"ok"});
    EXPECT_EQ(table.row(0).integer("SYMBOLS"), 0); // not a whole number
    EXPECT_EQ(result.rowsDiscarded, 2u);
}

TEST(SheetImport, CutsTheIdentificationAndAppendsToRowsHeld) {
    ExcelMemTable table;
    importTexts({kTemplateHeadings, kTemplateRow}, table);
    const std::string longId(70, 'L');
    importTexts({{"ID", "QAlb", "QK"}, {longId, "5", "20"}}, table);
    ASSERT_EQ(table.rowCount(), 2u);
    EXPECT_EQ(table.row(1).text("ID"), std::string(50, 'L'));
    EXPECT_EQ(table.row(1).integer("Nr."), 2);
}

TEST(SheetImport, SheetWithoutHeadingsIsSkipped) {
    ExcelMemTable table;
    const SheetImportResult result = importTexts({{"Name", "Value"}, {"a", "1"}}, table);
    EXPECT_FALSE(result.recognised);
    EXPECT_FALSE(table.isOpen());
}

// A row narrower than a mapped column is discarded; a row ending before the identification column
// ends the sheet.
TEST(SheetImport, ShortRowsAreDiscardedOrEndTheSheet) {
    ExcelMemTable table;
    const SheetImportResult result =
        importTexts({{"ID", "QAlb", "QK"}, {"short", "5"}, {"good", "5", "20"}}, table, 1);
    EXPECT_EQ(ids(table), std::vector<std::string>{"good"});
    EXPECT_EQ(result.rowsDiscarded, 1u);

    ExcelMemTable other;
    importTexts({{"x", "QAlb", "QK", "ID"}, {"", "5", "20"}, {"", "5", "20", "after"}}, other, 3);
    EXPECT_TRUE(other.isEmpty());
}

} // namespace
} // namespace cohort
