// SPDX-License-Identifier: GPL-3.0-or-later
// XLSX reading: files of other writers, shared and inline strings, cached formula values.
#include "tests/cohort_stats/core/workbook/test_support.h"

#include <gtest/gtest.h>

namespace cohort {
namespace {

using test::readSheet;
using test::Table;

const std::string kRelsNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

std::string workbookXml(const std::string& sheets) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"http://schemas.openxmlformats.org/"
           "spreadsheetml/2006/main\" xmlns:r=\"" +
           kRelsNs + "\"><sheets>" + sheets + "</sheets></workbook>";
}

std::string relationship(const std::string& id, const std::string& type, const std::string& target) {
    return "<Relationship Id=\"" + id + "\" Type=\"" + kRelsNs + "/" + type + "\" Target=\"" + target +
           "\"/>";
}

std::string relationships(const std::string& items) {
    return "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + items +
           "</Relationships>";
}

std::string sheetXml(const std::string& dimension, const std::string& rows) {
    return "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" + dimension +
           "<sheetData>" + rows + "</sheetData></worksheet>";
}

TEST(XlsxReader, ReadsAWorkbookWrittenByOpenpyxl) {
    test::TempDir dir;
    test::runPython(R"py(
import openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Daten"
ws.append(["ID", "GROUP", "VEXA (CSF)", "ALB (Q)", "active"])
ws.append(["Example A", 1, 0.8, 3.122362869, True])
ws.append([])
ws.append(["B", None, "0,8", 0.125, False])
wb.create_sheet("Leer")
wb.create_sheet("Zwei")["B3"] = "x"
wb.save(")py" + (dir / "openpyxl.xlsx").string() +
                    R"py(")
)py");
    const auto workbook = openWorkbook(dir / "openpyxl.xlsx");
    EXPECT_EQ(workbook->sheetNames(), (std::vector<std::string>{"Daten", "Leer", "Zwei"}));
    EXPECT_EQ(readSheet(*workbook, 0), (Table{{"t:ID", "t:GROUP", "t:VEXA (CSF)", "t:ALB (Q)", "t:active"},
                                              {"t:Example A", "n:1", "n:0.8", "n:3.122362869", "b:TRUE"},
                                              {},
                                              {"t:B", "", "t:0,8", "n:0.125", "b:FALSE"}}));
    EXPECT_EQ(readSheet(*workbook, 1), Table{});
    EXPECT_EQ(readSheet(*workbook, 2), (Table{{}, {}, {"", "t:x"}}));
}

// Parts placed and addressed as another office suite writes them: the workbook part
// found through the package relationships, an absolute worksheet target, Booleans
// as formulas with cached values, rich-text shared strings with phonetic runs.
test::ZipEntries handWrittenWorkbook(const std::string& sheetData) {
    return {
        {"[Content_Types].xml", "<Types/>"},
        {"_rels/.rels", relationships(relationship("rId1", "officeDocument", "book/main.xml"))},
        {"book/main.xml",
         workbookXml("<sheet name=\"Werte\" sheetId=\"1\" r:id=\"rId1\"/>"
                     "<sheet name=\"Chart\" sheetId=\"2\" r:id=\"rId2\"/>"
                     "<sheet name=\"Hidden\" sheetId=\"3\" state=\"hidden\" r:id=\"rId3\"/>")},
        {"book/_rels/main.xml.rels",
         relationships(relationship("rId1", "worksheet", "/book/sheets/data.xml") +
                       relationship("rId2", "chartsheet", "charts/c.xml") +
                       relationship("rId3", "worksheet", "./sheets/../sheets/hidden.xml") +
                       relationship("rId4", "sharedStrings", "strings.xml"))},
        {"book/strings.xml",
         "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
         "<si><t>ID</t></si>"
         "<si><r><rPr><b/></rPr><t>Lab.</t></r><r><t xml:space=\"preserve\"> No. &amp; more</t></r>"
         "<rPh sb=\"0\" eb=\"1\"><t>phonetic</t></rPh></si>"
         "<si><t/></si></sst>"},
        {"book/sheets/data.xml", sheetXml("<dimension ref=\"A1:F4\"/>", sheetData)},
        {"book/sheets/hidden.xml", sheetXml("", "<row r=\"2\"><c r=\"C2\"><v>7</v></c></row>")},
    };
}

TEST(XlsxReader, ReadsCachedValuesSharedStringsAndRelationshipTargets) {
    test::TempDir dir;
    test::writeZip(
        dir / "suite.xlsx",
        handWrittenWorkbook(
            "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
            "<c r=\"C1\" t=\"s\"><v>2</v></c></row>"
            "<row r=\"2\"><c r=\"A2\" t=\"b\"><f>TRUE()</f><v>1</v></c>"
            "<c r=\"B2\" t=\"b\"><f>1=2</f><v>0</v></c>"
            "<c r=\"C2\"><f>1000*0.8/11.89</f><v>67.283431455004207</v></c>"
            "<c r=\"D2\" t=\"str\"><f>A1&amp;\"x\"</f><v>IDx</v></c>"
            "<c r=\"E2\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c>"
            "<c r=\"F2\"><f>A1</f></c></row>"
            "<row r=\"4\"><c><v>3.1223628689999998</v></c><c t=\"inlineStr\"><is><t>in</t></is></c>"
            "<c s=\"3\"/><c t=\"d\"><v>2024-02-29T00:00:00</v></c></row>"));
    const auto workbook = openWorkbook(dir / "suite.xlsx");
    EXPECT_EQ(workbook->sheetNames(), (std::vector<std::string>{"Werte", "Hidden"}))
        << "chart sheets hold no cells and are left out";
    EXPECT_EQ(readSheet(*workbook, 0),
              (Table{{"t:ID", "t:Lab. No. & more", "", "", "", ""},
                     {"b:TRUE", "b:FALSE", "n:67.2834314550042", "t:IDx", "e:#DIV/0!", ""},
                     {},
                     {"n:3.122362869", "t:in", "", "t:2024-02-29T00:00:00", "", ""}}));
    EXPECT_EQ(readSheet(*workbook, 1), (Table{{}, {"", "", "n:7"}}))
        << "without a dimension the width is measured";
}

TEST(XlsxReader, ReadsTheSameFromMemoryAsFromAFile) {
    test::TempDir dir;
    test::writeZip(dir / "suite.xlsx",
                   handWrittenWorkbook("<row r=\"1\"><c r=\"B1\" t=\"s\"><v>0</v></c></row>"));
    const auto fromFile = openWorkbook(dir / "suite.xlsx");
    const auto fromMemory = openWorkbook(test::readBytes(dir / "suite.xlsx"), "Vorlage");
    EXPECT_EQ(fromMemory->name(), "Vorlage");
    EXPECT_EQ(fromMemory->sheetNames(), fromFile->sheetNames());
    EXPECT_EQ(readSheet(*fromMemory, 0), readSheet(*fromFile, 0));
    EXPECT_EQ(readSheet(*fromMemory, 0), (Table{{"", "t:ID", "", "", "", ""}}));
}

TEST(XlsxReader, FindsSharedStringsWithoutARelationship) {
    test::TempDir dir;
    test::writeZip(
        dir / "plain.xlsx",
        {{"xl/workbook.xml", workbookXml("<sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/>")},
         {"xl/_rels/workbook.xml.rels", relationships(relationship("rId1", "worksheet", "sheet.xml"))},
         {"xl/sharedStrings.xml", "<sst><si><t>ID</t></si></sst>"},
         {"xl/sheet.xml", sheetXml("", "<row><c t=\"s\"><v>0</v></c></row>")}});
    EXPECT_EQ(readSheet(*openWorkbook(dir / "plain.xlsx"), 0), (Table{{"t:ID"}}));
}

// Cells as Excel shows them; the cases differ only in the shared strings and the sheet's cells.
TEST(XlsxReader, CellsReadAsExcelShowsThem) {
    const struct {
        const char* name;
        std::string strings; // the <si> elements
        std::string cells;   // the cells of row 1
        Table table;
    } cases[] = {
        {"an empty shared-string cell, as Excel writes it",
         "<si><t>ID</t></si>",
         "<c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v/></c><c r=\"C1\" t=\"s\"><v>0</v></c>",
         {{"t:ID", "", "t:ID"}}},
        {"an inline string with a value beside it shows the inline string",
         "",
         "<c r=\"A1\" t=\"inlineStr\"><v>1.0</v><is><t>1.</t></is></c>",
         {{"t:1."}}},
        {"an inline string without <is> shows its value",
         "",
         "<c r=\"A1\" t=\"inlineStr\"><v>x</v></c>",
         {{"t:x"}}},
        {"escapes in shared strings",
         "<si><t>P_x005F_x0031_</t></si><si><t>a_x000D_b</t></si><si><t>_xD83D__xDE00_ _xD800_ "
         "_x12G4_</t></si>",
         "<c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c><c r=\"C1\" t=\"s\"><v>2</v></c>",
         {{"t:P_x0031_", "t:a\rb", "t:\xF0\x9F\x98\x80 \xEF\xBF\xBD _x12G4_"}}},
        {"escapes in an inline string, also across rich-text runs",
         "",
         "<c r=\"A1\" t=\"inlineStr\"><is><r><t>_x00</t></r><r><t>C4_</t></r></is></c>",
         {{"t:\xC3\x84"}}},
        {"whole numbers up to 15 digits stay whole numbers",
         "",
         "<c r=\"A1\"><v>100000</v></c><c r=\"B1\"><v>2.3E7</v></c><c r=\"C1\"><v>123456789012345</v></c>",
         {{"n:100000", "n:23000000", "n:123456789012345"}}},
    };
    for (const auto& c : cases) {
        const test::ZipEntries entries{
            {"xl/workbook.xml", workbookXml("<sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/>")},
            {"xl/_rels/workbook.xml.rels", relationships(relationship("rId1", "worksheet", "sheet.xml"))},
            {"xl/sharedStrings.xml", "<sst>" + c.strings + "</sst>"},
            {"xl/sheet.xml", sheetXml("", "<row r=\"1\">" + c.cells + "</row>")}};
        test::TempDir dir;
        test::writeZip(dir / "cells.xlsx", entries);
        EXPECT_EQ(readSheet(*openWorkbook(dir / "cells.xlsx"), 0), c.table) << c.name;
    }
}

// Packages as some writers lay them out: folders separated by backslashes, a sheet entry without a
// relationship.
TEST(XlsxReader, ReadsPackagesOfOtherWriters) {
    const std::string cell = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>ID</t></is></c></row>";
    const struct {
        const char* name;
        test::ZipEntries entries;
        std::vector<std::string> sheets;
    } cases[] = {
        {"backslashes in part names and targets",
         {{"_rels\\.rels", relationships(relationship("rId1", "officeDocument", "xl\\workbook.xml"))},
          {"xl\\workbook.xml", workbookXml("<sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/>")},
          {"xl\\_rels\\workbook.xml.rels",
           relationships(relationship("rId1", "worksheet", "worksheets\\sheet1.xml"))},
          {"xl\\worksheets\\sheet1.xml", sheetXml("", cell)}},
         {"S"}},
        {"a sheet entry with an empty relationship id is left out",
         {{"xl/workbook.xml", workbookXml("<sheet name=\"Gone\" sheetId=\"1\" r:id=\"\"/>"
                                          "<sheet name=\"S\" sheetId=\"2\" r:id=\"rId1\"/>")},
          {"xl/_rels/workbook.xml.rels", relationships(relationship("rId1", "worksheet", "sheet.xml"))},
          {"xl/sheet.xml", sheetXml("", cell)}},
         {"S"}},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        test::writeZip(dir / "package.xlsx", c.entries);
        const auto workbook = openWorkbook(dir / "package.xlsx");
        EXPECT_EQ(workbook->sheetNames(), c.sheets) << c.name;
        EXPECT_EQ(readSheet(*workbook, workbook->sheetCount() - 1), (Table{{"t:ID"}})) << c.name;
    }
}

// Files that cannot be read say what they are: a binary workbook, a worksheet of Excel 4.0 or older,
// and a ZIP holding two parts of one name (which of them a reader takes is anyone's guess).
TEST(XlsxReader, NamesWhatItCannotRead) {
    test::TempDir dir;
    test::writeZip(dir / "binary.xlsb",
                   {{"_rels/.rels", relationships(relationship("rId1", "officeDocument", "xl/workbook.bin"))},
                    {"xl/workbook.bin", std::string("\x83\x01\x00", 3)}});
    test::runPython("import zipfile, warnings\nwarnings.simplefilter('ignore')\n"
                    "with zipfile.ZipFile('" +
                    (dir / "twice.xlsx").string() +
                    "', 'w') as z:\n"
                    "    z.writestr('xl/workbook.xml', '<workbook/>')\n"
                    "    z.writestr('xl/workbook.xml', '<workbook><sheets/></workbook>')\n");
    const struct {
        const char* file;
        std::string bytes; // empty: written above
        const char* message;
    } cases[] = {
        {"binary.xlsb", "", "binary.xlsb: a binary Excel workbook (.xlsb) \u2014 save it as .xlsx"},
        {"twice.xlsx", "", "holds two parts named xl/workbook.xml"},
        {"biff2.xls", std::string("\x09\x00\x04\x00\x02\x00\x10\x00", 8), "Excel 4.0 or older"},
        {"biff3.xls", std::string("\x09\x02\x06\x00\x00\x00\x10\x00\x00\x00", 10), "Excel 4.0 or older"},
        {"biff4.xls", std::string("\x09\x04\x06\x00\x00\x00\x10\x00\x00\x00", 10), "Excel 4.0 or older"},
    };
    for (const auto& c : cases) {
        if (!c.bytes.empty())
            test::writeBytes(dir / c.file, c.bytes);
        try {
            openWorkbook(dir / c.file);
            ADD_FAILURE() << c.file << " was read";
        } catch (const WorkbookError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        if (!c.bytes.empty()) {
            EXPECT_THROW(openWorkbook(c.bytes, c.file), WorkbookError) << c.file;
        }
    }
}

TEST(XlsxReader, StreamsASheetOfTheLargestSize) {
    // 1 048 576 rows, each with an identification and a value, read one row at a time.
    std::string rows;
    rows.reserve(64u << 20);
    for (std::size_t r = 1; r <= 1048576; ++r) {
        const std::string n = std::to_string(r);
        rows += "<row><c t=\"inlineStr\"><is><t>S" + n + "</t></is></c><c><v>" + n + ".5</v></c></row>";
    }
    test::TempDir dir;
    auto entries = handWrittenWorkbook(rows);
    test::writeZip(dir / "big.xlsx", entries, false);
    rows.clear();
    rows.shrink_to_fit();
    entries.clear();

    const auto workbook = openWorkbook(dir / "big.xlsx");
    auto cursor = workbook->rows(0);
    Row row;
    std::size_t count = 0;
    std::string last;
    while (cursor->next(row)) {
        ++count;
        last = row.at(0).text + " " + row.at(1).text;
    }
    EXPECT_EQ(count, 1048576u);
    EXPECT_EQ(last, "S1048576 1048576.5");
}

} // namespace
} // namespace cohort
