// SPDX-License-Identifier: GPL-3.0-or-later
// Damaged, hostile or foreign files: a clear error naming the file, never a crash or hang.
#include "cohort_stats/core/workbook/allocation_guard.h"
#include "tests/cohort_stats/core/workbook/test_support.h"

#include <gtest/gtest.h>

namespace cohort {
namespace {

// Opens the file and reads every row of every sheet.
void readEverything(const std::filesystem::path& path) {
    const auto workbook = openWorkbook(path);
    for (std::size_t sheet = 0; sheet < workbook->sheetCount(); ++sheet)
        test::readSheet(*workbook, sheet);
}

const std::string kWorkbookXml =
    "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
const std::string kRels =
    "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"x/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>";

test::ZipEntries xlsxWithSheet(const std::string& sheetXml) {
    return {{"xl/workbook.xml", kWorkbookXml},
            {"xl/_rels/workbook.xml.rels", kRels},
            {"xl/sharedStrings.xml", "<sst><si><t>a</t></si></sst>"},
            {"xl/worksheets/sheet1.xml", sheetXml}};
}

std::string oleHeader() {
    return std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0');
}

std::string utf16(const std::string& ascii) {
    std::string out;
    for (char c : ascii)
        out += std::string{c, '\0'};
    return out;
}

const char* const kPasswordProtected =
    " is protected by a password; open it in your spreadsheet program, remove the password and save it again";

TEST(BadInput, EveryDamagedFileGivesAClearErrorNamingIt) {
    test::TempDir dir;
    std::string binary;
    for (int i = 0; i < 4096; ++i)
        binary.push_back(static_cast<char>(i * 7 % 256));
    test::writeZip(dir / "good.xlsx",
                   xlsxWithSheet("<worksheet><sheetData><row r=\"1\"><c t=\"s\"><v>0</v></c></row>"
                                 "</sheetData></worksheet>"));
    const std::string good = test::readBytes(dir / "good.xlsx");
    const std::string padding(40u << 20, ' ');
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";

    const struct {
        const char* file;
        std::function<void(const std::filesystem::path&)> make;
        const char* reason;
    } cases[] = {
        {"binary.xlsx", [&](auto p) { test::writeBytes(p, binary); }, "not a workbook"},
        {"empty.xlsx", [&](auto p) { test::writeBytes(p, ""); }, "empty"},
        {"other.zip",
         [&](auto p) {
             test::writeZip(p, {{"readme.txt", "hello"}});
         },
         "holds no XLSX or ODS"},
        {"truncated.xlsx", [&](auto p) { test::writeBytes(p, good.substr(0, good.size() / 2)); },
         "is incomplete: the file was cut off"},
        {"tail-cut.xlsx", [&](auto p) { test::writeBytes(p, good.substr(0, good.size() - 3)); },
         "is incomplete: the file was cut off"},
        {"damaged-directory.xlsx",
         [&](auto p) {
             std::string bytes = good;
             bytes.replace(bytes.rfind("PK\x01\x02"), 4, "XXXX");
             test::writeBytes(p, bytes);
         },
         "not a readable ZIP container"},
        {"no-sheet.xlsx",
         [&](auto p) {
             test::writeZip(p, {{"xl/workbook.xml", kWorkbookXml}, {"xl/_rels/workbook.xml.rels", kRels}});
         },
         "missing"},
        {"cut-xml.xlsx",
         [&](auto p) { test::writeZip(p, xlsxWithSheet("<worksheet><sheetData><row r=\"1\"><c")); },
         "damaged XML"},
        {"entities.xlsx",
         [&](auto p) {
             test::writeZip(
                 p, xlsxWithSheet("<!DOCTYPE w [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
                                  "<worksheet><sheetData/></worksheet>"));
         },
         "DOCTYPE"},
        {"bad-string.xlsx",
         [&](auto p) {
             test::writeZip(
                 p, xlsxWithSheet(
                        "<worksheet><sheetData><row><c t=\"s\"><v>5</v></c></row></sheetData></worksheet>"));
         },
         "shared string"},
        {"too-many-rows.xlsx",
         [&](auto p) {
             test::writeZip(
                 p, xlsxWithSheet("<worksheet><sheetData><row r=\"1048577\"/></sheetData></worksheet>"));
         },
         "row"},
        {"deep.xlsx", [&](auto p) { test::writeZip(p, xlsxWithSheet("<worksheet>" + deep)); },
         "(xl/worksheets/sheet1.xml): damaged XML (elements nested more than 256 deep"},
        {"shared-part.xlsx",
         [&](auto p) {
             test::ZipEntries entries = xlsxWithSheet("<worksheet><sheetData/></worksheet>");
             entries[0].second =
                 "<workbook><sheets><sheet name=\"S\" r:id=\"rId1\"/><sheet name=\"T\" r:id=\"rId3\"/>"
                 "</sheets></workbook>";
             entries[1].second =
                 "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" "
                 "Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId3\" Type=\"x/worksheet\" "
                 "Target=\"/xl/Worksheets/../worksheets/SHEET1.xml\"/></Relationships>";
             test::writeZip(p, entries);
         },
         "the worksheets \"S\" and \"T\" name the same part"},
        {"bomb.xlsx",
         [&](auto p) {
             test::writeZip(p, xlsxWithSheet("<worksheet>" + padding + "<sheetData/></worksheet>"));
         },
         "implausibly large"},
        {"no-content.ods",
         [&](auto p) {
             test::writeZip(p, {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}});
         },
         "content.xml is missing"},
        {"encrypted.xlsx", [&](auto p) { test::writeBytes(p, oleHeader() + utf16("EncryptedPackage")); },
         kPasswordProtected},
        {"password.ods",
         [&](auto p) {
             std::filesystem::copy_file(std::filesystem::path(TEST_DATA_DIR) / "password-protected.ods", p);
         },
         kPasswordProtected},
        {"password.xls", // written by LibreOffice with a password
         [&](auto p) {
             std::filesystem::copy_file(std::filesystem::path(TEST_DATA_DIR) / "password-protected.xls", p);
         },
         kPasswordProtected},
        {"zip-password.xlsx",
         [&](auto p) {
             test::writeZip(p, xlsxWithSheet("<worksheet><sheetData/></worksheet>"), true, "secret");
         },
         kPasswordProtected},
        {"damaged.xls", [&](auto p) { test::writeBytes(p, oleHeader() + binary); }, "Excel 97-2003"},
        // Text that is not strict UTF-8 is damaged XML in an XLSX part (a CSV is then Windows-1252).
        {"overlong.xlsx",
         [&](auto p) {
             test::ZipEntries entries = xlsxWithSheet(
                 "<worksheet><sheetData><row r=\"1\"><c t=\"s\"><v>0</v></c></row></sheetData></worksheet>");
             entries[2].second = "<sst><si><t>\xE0\x80\xAF</t></si></sst>";
             test::writeZip(p, entries);
         },
         "(xl/sharedStrings.xml): damaged XML (not well-formed (invalid token)"},
        {"missing.xlsx", [&](auto) {}, "does not exist"},
    };
    for (const auto& c : cases) {
        const auto path = dir / c.file;
        c.make(path);
        try {
            readEverything(path);
            ADD_FAILURE() << c.file << " was read without an error";
        } catch (const WorkbookError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(path.string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << c.file << ": " << message;
        }
    }
}

TEST(BadInput, WorkbookInMemoryCutOffIsIncomplete) {
    test::TempDir dir;
    test::writeZip(dir / "good.ods", {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                                      {"content.xml", "<document-content/>"}});
    const std::string good = test::readBytes(dir / "good.ods");
    try {
        openWorkbook(std::string_view(good).substr(0, good.size() - 10), "cut.ods");
        ADD_FAILURE() << "no error";
    } catch (const WorkbookError& e) {
        EXPECT_EQ(e.what(), incompleteFileMessage("cut.ods"));
    }
}

// Running out of memory, while opening or while reading rows, is reported naming the file.
TEST(BadInput, RunningOutOfMemoryNamesTheFile) {
    struct Starving : Workbook {
        Starving() : Workbook("big.xlsx", {"S"}) {}
        std::unique_ptr<RowCursor> rows(std::size_t) const override {
            struct Cursor : RowCursor {
                bool next(Row&) override { throw std::bad_alloc(); }
            };
            return std::make_unique<Cursor>();
        }
    };
    auto workbook = guardAllocations(std::make_unique<Starving>());
    const auto cursor = workbook->rows(0);
    workbook.reset();
    Row row;
    const std::string expected = "big.xlsx: not enough memory to read the workbook";
    try {
        cursor->next(row);
        ADD_FAILURE() << "no error";
    } catch (const WorkbookError& e) {
        EXPECT_EQ(e.what(), expected);
    }
    try {
        namingFileOnAllocationFailure("big.xlsx", []() -> int { throw std::bad_alloc(); });
        ADD_FAILURE() << "no error";
    } catch (const WorkbookError& e) {
        EXPECT_EQ(e.what(), expected);
    }
}

TEST(BadInput, TextInNumberPlacesStaysText) {
    test::TempDir dir;
    test::writeZip(dir / "texts.xlsx",
                   xlsxWithSheet("<worksheet><sheetData><row><c><v>0,8</v></c><c><v>n.d.</v></c>"
                                 "<c t=\"n\"><v>&lt;1</v></c></row></sheetData></worksheet>"));
    EXPECT_EQ(test::readSheet(*openWorkbook(dir / "texts.xlsx"), 0),
              (test::Table{{"t:0,8", "t:n.d.", "t:<1"}}));
}

// Inputs that once made a reader fail badly; each must now read or fail cleanly.
TEST(BadInput, FormerFuzzFindingsAreHandled) {
    const std::filesystem::path folder = std::filesystem::path(TEST_DATA_DIR) / "fuzz";
    if (!std::filesystem::exists(folder))
        GTEST_SKIP() << "no findings kept";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        try {
            readEverything(entry.path());
        } catch (const WorkbookError& e) {
            EXPECT_NE(std::string(e.what()).find(entry.path().string()), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace cohort
