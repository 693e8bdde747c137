// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/cohort_files.h"

#include "cohort_stats/core/import_report.h"
#include "cohort_stats/core/table_export.h"
#include "cohort_stats/core/text_rules.h"
#include "cohort_stats/core/workbook/workbook.h"
#include "cohort_stats/core/workbook/workbook_messages.h"
#include "tests/cohort_stats/core/example_row.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <new>
#include <vector>

namespace cohort {
namespace {

using test_support::TempFolder;

void expectExampleA(const ExcelMemTable& table) {
    ASSERT_EQ(table.rowCount(), 1u);
    const CohortRow& row = table.row(0);
    EXPECT_EQ(row.text("ID"), "Example A");
    EXPECT_TRUE(row.boolean("active"));
    EXPECT_EQ(row.text("GROUP"), "1");
    EXPECT_EQ(row.integer("SYMBOLS"), 3);
    EXPECT_EQ(row.integer("SYMBOLSIZE"), 300);
    testing::expectExampleADerived(row);
    const testing::StoredValue measured[] = {
        {"ALB (CSF)", 148}, {"ALB (Ser)", 47.4}, {"VEXA (CSF)", 0.8}, {"VEXA (Ser)", 11.89}};
    for (const testing::StoredValue& e : measured) {
        EXPECT_EQ(row.real(e.field), e.value) << e.field;
    }
}

TEST(Template, ImportsExactlyTheExampleRowWithItsDerivedValues) {
    ExcelMemTable table;
    const auto results = loadTemplate(table);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].rowsImported, 1u);
    expectExampleA(table);
}

TEST(Template, HoldsTheFormulaOfTheVexaQuotient) {
    // The template's sheet XML carries the formula with its cached value.
    const std::string_view bytes = templateWorkbook();
    EXPECT_EQ(bytes.substr(0, 2), "PK");
    const auto sheet = openWorkbook(bytes, "Vorlage");
    auto rows = sheet->rows(0);
    Row row;
    ASSERT_TRUE(rows->next(row));
    ASSERT_TRUE(rows->next(row));
    EXPECT_EQ(row.at(4).kind, CellKind::Number);
    EXPECT_NEAR(parsePointNumber(row.at(4).text).value_or(0.0), 67.2834, 1e-4);
}

TEST(ExampleFiles, AreWrittenIntoTheProgramFolderAndImportAsTheTemplate) {
    TempFolder program;
    TempFolder fallback;
    EXPECT_EQ(writeExampleFiles(program.path(), fallback.path()), program.path());
    for (const char* name : {"Example.xlsx", "Example.xls"}) {
        ExcelMemTable table;
        loadExcelFile(program / name, table);
        expectExampleA(table);
        EXPECT_FALSE(std::filesystem::exists(fallback / name));
    }
}

TEST(ExampleFiles, GoToTheFallbackFolderWhenTheProgramFolderCannotBeWritten) {
    TempFolder base;
    std::ofstream(base / "plain-file") << "x";
    const auto unwritable = base / "plain-file" / "bin";
    const auto fallback = base / "data" / "VEXA";
    EXPECT_EQ(writeExampleFiles(unwritable, fallback), fallback);
    EXPECT_TRUE(std::filesystem::exists(fallback / "Example.xlsx"));
    EXPECT_TRUE(std::filesystem::exists(fallback / "Example.xls"));
    EXPECT_THROW(writeExampleFiles(unwritable, base / "plain-file" / "data"), WorkbookError);
}

TEST(ExcelFile, NotAWorkbookGivesAMessageNamingTheFile) {
    TempFolder folder;
    const auto path = folder / "notes.xlsx";
    std::ofstream(path, std::ios::binary) << "PK\x03\x04 this is no workbook";
    ExcelMemTable table;
    try {
        loadExcelFile(path, table);
        FAIL() << "no error";
    } catch (const WorkbookError& e) {
        EXPECT_NE(std::string(e.what()).find("notes.xlsx"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(table.isEmpty());
}

TEST(ExcelFile, WorkbookWrittenByOpenpyxlImportsCompletely) {
    if (std::system("/usr/bin/python3 -c 'import openpyxl' 2>/dev/null") != 0) {
        GTEST_SKIP() << "python3-openpyxl is not installed";
    }
    TempFolder folder;
    const auto path = folder / "openpyxl.xlsx";
    const std::string command =
        "/usr/bin/python3 " TEST_DATA_DIR "/write_openpyxl_cohort.py '" + path.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ExcelMemTable table;
    const auto results = loadExcelFile(path, table);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].rowsImported, 40u);
    EXPECT_FALSE(results[1].recognised);
    ASSERT_EQ(table.rowCount(), 40u);
    const CohortRow& last = table.row(39);
    EXPECT_EQ(last.text("ID"), "P040");
    EXPECT_EQ(last.text("GROUP"), "control");
    EXPECT_EQ(last.real("ALB (Q)"), 4.7);  // 190 / 40 truncated
    EXPECT_EQ(last.real("VEXA (Q)"), 450); // 4.5 / 10 * 1000
    EXPECT_EQ(last.integer("SYMBOLS"), 0);
}

// A cohort as LibreOffice writes it as CSV in a German locale (semicolons, decimal commas, a title
// line above the headings) gives the table the same cohort gives with commas and decimal points.
TEST(ExcelFile, GermanCsvReadsDecimalCommasAndSaysSo) {
    TempFolder folder;
    const auto english = folder / "english.csv";
    std::ofstream(english, std::ios::binary) << "ID,GROUP,ALB (CSF),ALB (Ser),VEXA (CSF),VEXA (Ser),SYMBOLS\n"
                                                "P1,Kontrolle,148,47.4,0.8,11.89,1\n"
                                                "\"M\u00fcller, A.\",MS,210.5,39.8,1.25,10.4,2\n"
                                                "P3,MS,250,38.2,0.00977,0.0119,3\n";
    ExcelMemTable expected;
    loadExcelFile(english, expected);
    ExcelMemTable table;
    const auto results = loadExcelFile(TEST_DATA_DIR "/german_cohort.csv", table);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].rowsImported, 3u);
    EXPECT_EQ(results[0].rowsDiscarded, 0u);
    EXPECT_EQ(results[0].rowsAboveHeading, std::vector<std::size_t>{1});
    EXPECT_EQ(results[0].textDecimalSeparator, ',');
    EXPECT_NE(sheetSummary("german_cohort.csv", results[0]).find("decimal commas"), std::string::npos);
    ASSERT_EQ(table.rowCount(), 3u);
    ASSERT_EQ(expected.rowCount(), 3u);
    EXPECT_EQ(table.row(0).real("VEXA (CSF)"), 0.8);
    EXPECT_EQ(table.row(2).real("VEXA (CSF)"), 0.00977);
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t field = 0; field < kFieldCount; ++field) {
            EXPECT_EQ(table.row(row).text(field), expected.row(row).text(field)) << row << " " << field;
        }
    }
}

// A CSV cohort of `rows` samples below one heading row.
std::filesystem::path writeCsvCohort(const TempFolder& folder, std::size_t rows) {
    const auto path = folder / "cohort.csv";
    std::ofstream out(path, std::ios::binary);
    out << "ID,ALB (CSF),ALB (Ser),VEXA (CSF),VEXA (Ser)\n";
    for (std::size_t i = 1; i <= rows; ++i) {
        out << 'P' << i << ",148,47.4,0.8,11.89\n";
    }
    return path;
}

TEST(ExcelFile, ReportsRowsAndBytesReadUpToTheEndOfEachFormat) {
    constexpr std::size_t kRows = 3000;
    TempFolder folder;
    const auto csv = writeCsvCohort(folder, kRows);
    ExcelMemTable written;
    loadExcelFile(csv, written);
    const auto xlsx = folder / "cohort.xlsx";
    DoExport(written, xlsx);
    for (const auto& path : {csv, xlsx}) {
        std::vector<ImportProgress> reports;
        ExcelMemTable table;
        loadExcelFile(path, table, {[&](const ImportProgress& p) { reports.push_back(p); }, nullptr});
        SCOPED_TRACE(path.filename().string());
        EXPECT_EQ(table.rowCount(), kRows);
        ASSERT_EQ(reports.size(), kRows / kRowsPerProgress + 1);
        EXPECT_EQ(reports.front().rowsRead, kRowsPerProgress);
        EXPECT_EQ(reports.back().rowsRead, kRows + 1);
        // Bytes are read in chunks, so two reports may name the same count.
        for (std::size_t i = 1; i < reports.size(); ++i) {
            EXPECT_GE(reports[i].bytesRead, reports[i - 1].bytesRead);
        }
        EXPECT_GT(reports.front().bytesRead, 0u);
        EXPECT_GT(reports.back().bytesRead, reports.front().bytesRead);
        if (path == csv) {
            EXPECT_EQ(reports.back().bytesRead, std::filesystem::file_size(csv));
        }
    }
}

TEST(ExcelFile, StopFlagEndsTheImportBeforeTheNextRow) {
    TempFolder folder;
    const auto path = writeCsvCohort(folder, 5000);
    std::atomic<bool> stop = false;
    std::size_t lastReport = 0;
    ExcelMemTable table;
    const ImportControl control{[&](const ImportProgress& p) {
                                    lastReport = p.rowsRead;
                                    stop = true;
                                },
                                &stop};
    EXPECT_THROW(loadExcelFile(path, table, control), ImportStopped);
    EXPECT_EQ(lastReport, kRowsPerProgress);
    EXPECT_EQ(table.rowCount(), kRowsPerProgress - 1); // the heading row counts as read
}

TEST(ExcelFile, RunningOutOfMemoryWhileFillingTheTableNamesTheFile) {
    TempFolder folder;
    const auto path = writeCsvCohort(folder, 5000);
    ExcelMemTable table;
    // The progress report runs between rows appended to the table: it stands for any allocation there.
    const ImportControl control{[](const ImportProgress&) { throw std::bad_alloc(); }, nullptr};
    try {
        loadExcelFile(path, table, control);
        ADD_FAILURE() << "no error";
    } catch (const WorkbookError& e) {
        EXPECT_EQ(e.what(), outOfMemoryMessage(path.string()));
    }
}

TEST(UserDataFolder, FollowsXdgDataHome) {
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(userDataFolder(), std::filesystem::path("/tmp/xdg-test/VEXA"));
    if (old) {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

} // namespace
} // namespace cohort
