// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/table_export.h"

#include "cohort_stats/core/cohort_files.h"
#include "cohort_stats/core/row_recalc.h"
#include "cohort_stats/core/workbook/workbook.h"
#include "cohort_stats/core/workbook/workbook_writer.h"
#include "cohort_stats/core/workbook/zip_archive.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

namespace cohort {
namespace {

using test_support::TempFolder;

ExcelMemTable startTable() {
    ExcelMemTable table;
    loadTemplate(table);
    CohortRow typed = ExcelMemTable::newRecord(); // a hand-typed row: inactive, almost empty
    typed.setText("ID", "typed");
    table.post(typed);
    return table;
}

std::vector<Row> readSheet(const std::filesystem::path& path) {
    const auto workbook = openWorkbook(path);
    EXPECT_EQ(workbook->sheetNames(), std::vector<std::string>{"VEXA"});
    std::vector<Row> rows;
    auto cursor = workbook->rows(0);
    Row row;
    while (cursor->next(row)) {
        rows.push_back(row);
    }
    return rows;
}

std::string runPython(const std::string& command) {
    std::string output;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::array<char, 256> buffer{};
    while (pipe && fgets(buffer.data(), buffer.size(), pipe.get())) {
        output += buffer.data();
    }
    return output;
}

std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class Export : public ::testing::TestWithParam<const char*> {};

TEST_P(Export, WritesTheSheetVexaWithHeadingsAndCellKinds) {
    TempFolder folder;
    const auto path = folder / (std::string("cohort") + GetParam());
    ExcelMemTable table = startTable();
    table.first();
    DoExport(table, path);
    EXPECT_EQ(table.current(), 1u); // left on the last row

    const std::vector<Row> rows = readSheet(path);
    ASSERT_EQ(rows.size(), 3u);
    ASSERT_EQ(rows[0].size(), 28u);
    for (std::size_t field = 0; field < kFieldCount; ++field) {
        EXPECT_EQ(rows[0].at(field).text, fieldDefs()[field].name);
    }
    const Row& example = rows[1];
    EXPECT_EQ(example.at(0).kind, CellKind::Number); // "Nr." sorts as a number
    EXPECT_EQ(example.at(0).text, "1");
    EXPECT_EQ(rows[2].at(0).kind, CellKind::Number);
    EXPECT_EQ(rows[2].at(0).text, "2");
    EXPECT_EQ(example.at(2).text, "Example A");
    EXPECT_EQ(example.at(6).text, "3.1");
    EXPECT_EQ(example.at(17).text, "80.339");
    EXPECT_EQ(example.at(18).text, "0"); // reserved real
    EXPECT_EQ(example.at(23).text, "0"); // reserved small integer
    const Row& typed = rows[2];
    EXPECT_EQ(typed.at(2).text, "typed");
    EXPECT_EQ(typed.at(11).text, "0"); // empty number written as 0
    EXPECT_EQ(example.at(1).kind, CellKind::Boolean);
    EXPECT_EQ(typed.at(1).text, "FALSE");
}

// The export's "active" column is read back: the typed row, never activated, comes back inactive.
TEST_P(Export, RoundTripRecomputesAndKeepsWhichRowsAreActive) {
    TempFolder folder;
    const auto path = folder / (std::string("cohort") + GetParam());
    ExcelMemTable table = startTable();
    table.row(0).setInteger("SYMBOLSIZE", 900);
    table.row(1).setReal("ALB (Q)", 5);
    table.row(1).setReal("VEXA (Q)", 20);
    table.row(1).setInteger("SYMBOLS", 5);
    DoExport(table, path);

    ExcelMemTable back;
    loadExcelFile(path, back);
    ASSERT_EQ(back.rowCount(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(back.row(i).boolean("active"), table.row(i).boolean("active")) << i;
        EXPECT_EQ(back.row(i).integer("SYMBOLSIZE"), 300);
        for (const char* field : {"ID", "GROUP", "ALB (Q)", "VEXA (Q)", "SYMBOLS", "VEXA IF", "Q LIM"}) {
            EXPECT_EQ(back.row(i).text(field), table.row(i).text(field)) << field;
        }
    }
}

TEST_P(Export, IsReadByAnIndependentReader) {
    if (std::system("/usr/bin/python3 -c 'import xlrd, openpyxl' 2>/dev/null") != 0) {
        GTEST_SKIP() << "python3-xlrd or python3-openpyxl is not installed";
    }
    TempFolder folder;
    const auto path = folder / (std::string("cohort") + GetParam());
    ExcelMemTable table = startTable();
    DoExport(table, path);
    EXPECT_EQ(runPython("/usr/bin/python3 " TEST_DATA_DIR "/check_export.py '" + path.string() + "' 2 2>&1"),
              "ok\n");
}

// An intrathecal fraction is known only with a kappa CSF value: a typed quotient without one leaves
// "VEXA IF" empty in the workbook, while a sample at or below the curve has a fraction of 0.
TEST_P(Export, AnUnknownFractionIsAnEmptyCellNotZero) {
    TempFolder folder;
    const auto path = folder / (std::string("fractions") + GetParam());
    ExcelMemTable table;
    const auto add = [&](std::optional<double> vexaCsf) {
        CohortRow row = ExcelMemTable::newRecord();
        row.setReal("ALB (Q)", 5);
        row.setReal("VEXA (Ser)", 10);
        row.setReal("VEXA (Q)", 5); // below both curves
        if (vexaCsf)
            row.setReal("VEXA (CSF)", *vexaCsf);
        Recalc_Row(row);
        table.post(row);
    };
    add(std::nullopt);
    add(0.05);
    DoExport(table, path);
    const std::vector<Row> rows = readSheet(path);
    ASSERT_EQ(rows.size(), 3u);
    for (const std::size_t field : {fields::VEXA_IF, fields::VEXA_IF_mean}) {
        EXPECT_EQ(rows[1].at(field).kind, CellKind::Empty) << fieldDefs()[field].name;
        EXPECT_EQ(rows[2].at(field).text, "0") << fieldDefs()[field].name;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, Export, ::testing::Values(".xlsx", ".xls", ".XLSX"));

// The C library's locale of this process, switched for one scope.
class ProcessLocale {
public:
    explicit ProcessLocale(const char* name)
        : previous_(std::setlocale(LC_ALL, nullptr)), switched_(std::setlocale(LC_ALL, name) != nullptr) {}
    ~ProcessLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
    ProcessLocale(const ProcessLocale&) = delete;
    ProcessLocale& operator=(const ProcessLocale&) = delete;
    bool switched() const { return switched_; }

private:
    std::string previous_;
    bool switched_;
};

constexpr const char* kGerman = "de_DE.UTF-8";

// The export of the start table (with decimals: 3.1, 80.339, 0.643) made under `locale`.
std::filesystem::path exportUnder(const char* locale, const std::filesystem::path& path) {
    const ProcessLocale switched(locale);
    EXPECT_TRUE(switched.switched()) << locale << " is not installed (scripts/install-deps.sh makes it)";
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 47.4);
    EXPECT_STREQ(printed, std::string(locale) == kGerman ? "47,4" : "47.4")
        << "the locale did not take effect";
    ExcelMemTable table = startTable();
    DoExport(table, path);
    return path;
}

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Every part of the XLSX but docProps/core.xml, which holds the time of writing.
constexpr const char* kXlsxParts[] = {
    "[Content_Types].xml",        "_rels/.rels",   "docProps/app.xml",    "xl/workbook.xml",
    "xl/_rels/workbook.xml.rels", "xl/styles.xml", "xl/theme/theme1.xml", "xl/worksheets/sheet1.xml",
};

TEST(ExportLocale, TheSameTableGivesTheSameBytesUnderCAndGerman) {
    TempFolder folder;
    const auto c = exportUnder("C.UTF-8", folder / "c.xlsx");
    const auto german = exportUnder(kGerman, folder / "de.xlsx");
    const auto cZip = ZipArchive::openFile(c, "c.xlsx");
    const auto germanZip = ZipArchive::openFile(german, "de.xlsx");
    for (const char* part : kXlsxParts) {
        const auto cPart = cZip->readAll(part);
        ASSERT_TRUE(cPart.has_value()) << part;
        EXPECT_EQ(germanZip->readAll(part), cPart) << part;
    }
    EXPECT_NE(cZip->readAll("xl/worksheets/sheet1.xml")->find("<v>3.1</v>"), std::string::npos);
    EXPECT_EQ(fileBytes(exportUnder("C.UTF-8", folder / "c.xls")),
              fileBytes(exportUnder(kGerman, folder / "de.xls")));
}

TEST(ExportLocale, AGermanExportIsReadByAnIndependentReader) {
    if (std::system("/usr/bin/python3 -c 'import openpyxl' 2>/dev/null") != 0) {
        GTEST_SKIP() << "python3-openpyxl is not installed";
    }
    TempFolder folder;
    const auto path = exportUnder(kGerman, folder / "cohort.xlsx");
    EXPECT_EQ(runPython("/usr/bin/python3 " TEST_DATA_DIR "/check_export.py '" + path.string() + "' 2 2>&1"),
              "ok\n");
}

TEST(Export, RefusesOtherExtensionsAndWritesNothing) {
    TempFolder folder;
    ExcelMemTable table = startTable();
    for (const char* name : {"cohort.csv", "cohort", "cohort.xlsx.txt", "cohort.ods"}) {
        EXPECT_THROW(DoExport(table, folder / name), WorkbookError) << name;
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// An XLS worksheet holds 65 536 rows: the headings and 65 535 rows of the table.
TEST(Export, MoreRowsThanTheFormatHoldsAreRefusedBeforeWriting) {
    TempFolder folder;
    ExcelMemTable table;
    for (int i = 0; i < 65535; ++i) {
        table.post(ExcelMemTable::newRecord());
    }
    const auto fits = folder / "fits.xls";
    EXPECT_EQ(DoExport(table, fits), "");
    EXPECT_EQ(readSheet(fits).size(), 65536u);
    table.post(ExcelMemTable::newRecord());
    const auto previous = slurp(fits);
    try {
        DoExport(table, fits);
        ADD_FAILURE() << "65 536 rows were written";
    } catch (const WorkbookError& e) {
        EXPECT_EQ(
            std::string(e.what()),
            "Cannot write \"" + fits.string() +
                "\": the table has 65536 rows, and an XLS worksheet holds 65536 rows (the headings and "
                "65535 rows of the table), so only the first 65535 would be kept; nothing was written.");
    }
    EXPECT_EQ(slurp(fits), previous);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(Export, FailedSaveLeavesAnExistingFileUntouched) {
    TempFolder folder;
    ExcelMemTable table = startTable();
    const auto blocked = folder / "folder.xlsx";
    std::filesystem::create_directory(blocked); // a folder where the file should go
    EXPECT_THROW(DoExport(table, blocked), WorkbookError);
    EXPECT_TRUE(std::filesystem::is_directory(blocked));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

} // namespace
} // namespace cohort
