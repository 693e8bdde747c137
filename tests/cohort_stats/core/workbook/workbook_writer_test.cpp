// SPDX-License-Identifier: GPL-3.0-or-later
// Writing XLSX and XLS: read back by our readers and by independent Python readers;
// files appear whole or not at all.
#include "cohort_stats/core/workbook/workbook_writer.h"
#include "tests/cohort_stats/core/workbook/test_support.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace cohort {
namespace {

using test::Table;

// A long text that the XLS string table spreads over several records.
const std::string kLongText = [] {
    std::string text;
    for (int i = 0; i < 10000; ++i)
        text += "äb";
    return text;
}();

void writeSample(WorkbookWriter& writer) {
    writer.addSheet("VEXA");
    const char* headings[] = {"Nr.", "active", "ID", "ALB (Q)", "SYMBOLS", "VEXA (Q)", "GROUP"};
    for (std::uint16_t col = 0; col < 7; ++col)
        writer.writeText(0, col, headings[col]);
    writer.writeText(1, 0, "1");
    writer.writeBoolean(1, 1, true);
    writer.writeText(1, 2, "Example A");
    writer.writeNumber(1, 3, 3.122362869, 6);
    writer.writeNumber(1, 4, 3, 0);
    writer.writeFormula(1, 5, "1000*0.8/11.89", 67.28);
    writer.writeText(1, 6, "");
    writer.writeBoolean(2, 1, false);
    writer.writeText(2, 2, kLongText);
    writer.addSheet("Zweites Blatt");
    writer.writeNumber(0, 0, -0.125);
}

struct FormatCase {
    WorkbookFormat format;
    const char* file;
};

const FormatCase kFormats[] = {{WorkbookFormat::Xlsx, "out.xlsx"}, {WorkbookFormat::Xls, "out.xls"}};

TEST(WorkbookWriter, WrittenWorkbooksReadBackCellForCell) {
    for (const auto& c : kFormats) {
        test::TempDir dir;
        auto writer = createWorkbookWriter(dir / c.file, c.format);
        writeSample(*writer);
        writer->save();
        EXPECT_EQ(dir.files(), std::vector<std::string>{c.file}) << "no temporary file is left";
        const auto workbook = openWorkbook(dir / c.file);
        EXPECT_EQ(workbook->sheetNames(), (std::vector<std::string>{"VEXA", "Zweites Blatt"}));
        EXPECT_EQ(test::readSheet(*workbook, 0),
                  (Table{{"t:Nr.", "t:active", "t:ID", "t:ALB (Q)", "t:SYMBOLS", "t:VEXA (Q)", "t:GROUP"},
                         {"t:1", "b:TRUE", "t:Example A", "n:3.122362869", "n:3", "n:67.28", ""},
                         {"", "b:FALSE", "t:" + kLongText, "", "", "", ""}}))
            << c.file;
        EXPECT_EQ(test::readSheet(*workbook, 1), (Table{{"n:-0.125"}})) << c.file;
        const auto fromMemory = openWorkbook(test::readBytes(dir / c.file), "copy");
        EXPECT_EQ(test::readSheet(*fromMemory, 0), test::readSheet(*workbook, 0)) << c.file << " from memory";
    }
}

TEST(WorkbookWriter, XlsIsReadByAnIndependentReader) {
    test::TempDir dir;
    auto writer = createWorkbookWriter(dir / "out.xls", WorkbookFormat::Xls);
    writeSample(*writer);
    writer->save();
    const std::string output = test::runPython(R"py(
import xlrd
book = xlrd.open_workbook(")py" + (dir / "out.xls").string() +
                                               R"py(", formatting_info=True)
sheet = book.sheet_by_name("VEXA")
def fmt(r, c):
    return book.format_map[book.xf_list[sheet.cell(r, c).xf_index].format_key].format_str
print(sheet.row_values(0))
print(sheet.cell(1, 1).ctype == xlrd.XL_CELL_BOOLEAN, sheet.cell(1, 1).value, sheet.cell(2, 1).value)
print(sheet.cell(1, 3).value, fmt(1, 3), sheet.cell(1, 4).value, fmt(1, 4), sheet.cell(1, 5).value)
print(sheet.cell(2, 2).value == "äb" * 10000, book.sheet_by_index(1).cell(0, 0).value)
)py");
    EXPECT_EQ(output, "['Nr.', 'active', 'ID', 'ALB (Q)', 'SYMBOLS', 'VEXA (Q)', 'GROUP']\n"
                      "True 1 0\n"
                      "3.122362869 0.000000 3.0 0 67.28\n"
                      "True -0.125\n");
}

TEST(WorkbookWriter, XlsxIsReadByAnIndependentReader) {
    test::TempDir dir;
    auto writer = createWorkbookWriter(dir / "out.xlsx", WorkbookFormat::Xlsx);
    writeSample(*writer);
    writer->save();
    const std::string output = test::runPython(R"py(
import openpyxl
sheet = openpyxl.load_workbook(")py" + (dir / "out.xlsx").string() +
                                               R"py(")["VEXA"]
print([c.value for c in sheet[1]])
print(sheet["B2"].value, sheet["B3"].value, sheet["D2"].value, sheet["D2"].number_format,
      sheet["E2"].value, sheet["E2"].number_format, sheet["F2"].value)
)py");
    EXPECT_EQ(output, "['Nr.', 'active', 'ID', 'ALB (Q)', 'SYMBOLS', 'VEXA (Q)', 'GROUP']\n"
                      "True False 3.122362869 0.000000 3 0 =1000*0.8/11.89\n");
}

TEST(WorkbookWriter, XlsHoldsTheLargestSheetItCan) {
    // 65 536 rows of numbers need a file allocation table beyond the header's reach.
    test::TempDir dir;
    auto writer = createWorkbookWriter(dir / "big.xls", WorkbookFormat::Xls);
    writer->addSheet("VEXA");
    for (std::uint32_t row = 0; row < 65536; ++row)
        for (std::uint16_t col = 0; col < 7; ++col)
            writer->writeNumber(row, col, row + col / 10.0, 1);
    EXPECT_THROW(writer->writeNumber(65536, 0, 1), WorkbookError);
    EXPECT_THROW(writer->writeText(0, 256, "x"), WorkbookError);
    writer->save();
    EXPECT_GT(std::filesystem::file_size(dir / "big.xls"), 109u * 128 * 512);
    const std::string output = test::runPython(R"py(
import xlrd
sheet = xlrd.open_workbook(")py" + (dir / "big.xls").string() +
                                               R"py(").sheet_by_index(0)
print(sheet.nrows, sheet.ncols, sheet.cell(65535, 6).value)
)py");
    EXPECT_EQ(output, "65536 7 65535.6\n");
    auto cursor = openWorkbook(dir / "big.xls")->rows(0);
    Row row;
    std::size_t rows = 0;
    while (cursor->next(row))
        ++rows;
    EXPECT_EQ(rows, 65536u);
}

TEST(WorkbookWriter, AFailedSaveLeavesNoFileAndKeepsAnExistingOne) {
    for (const auto& c : kFormats) {
        test::TempDir dir;
        // A folder that does not exist: a clear error naming the file.
        const auto lost = dir / "no-such-folder" / c.file;
        try {
            auto writer = createWorkbookWriter(lost, c.format);
            writeSample(*writer);
            writer->save();
            ADD_FAILURE() << "saved into a missing folder";
        } catch (const WorkbookError& e) {
            EXPECT_NE(std::string(e.what()).find(lost.string()), std::string::npos) << e.what();
        }
        // A writer dropped after a refused cell leaves the existing file as it was.
        test::writeBytes(dir / c.file, "previous content");
        {
            auto writer = createWorkbookWriter(dir / c.file, c.format);
            writeSample(*writer);
            for (const char* name : {"bad/name", "vexa", "", "a name longer than thirty-one chars"})
                EXPECT_THROW(writer->addSheet(name), WorkbookError) << c.file << ": " << name;
        }
        EXPECT_EQ(test::readBytes(dir / c.file), "previous content");
        EXPECT_EQ(dir.files(), std::vector<std::string>{c.file}) << "no temporary file is left";
    }
}

TEST(WorkbookWriter, ANumberThatIsNotFiniteIsRefusedAsADefect) {
    const double notFinite[] = {std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN()};
    for (const auto& c : kFormats) {
        for (const double value : notFinite) {
            test::TempDir dir;
            {
                auto writer = createWorkbookWriter(dir / c.file, c.format);
                writer->addSheet("VEXA");
                EXPECT_THROW(writer->writeNumber(1, 4, value, 6), std::logic_error) << c.file << " " << value;
                EXPECT_THROW(writer->writeFormula(1, 5, "1000*C2/D2", value), std::logic_error) << c.file;
            }
            EXPECT_TRUE(dir.files().empty()) << c.file;
        }
    }
    test::TempDir dir;
    auto writer = createWorkbookWriter(dir / "out.xlsx", WorkbookFormat::Xlsx);
    try {
        writer->writeNumber(6, 2, std::numeric_limits<double>::infinity());
        ADD_FAILURE() << "an infinite number was taken";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("row 7, column 3"), std::string::npos) << e.what();
    }
}

// XLS keeps a NUL inside a text; XLSX (XML) cannot, so it writes U+FFFD there and counts the text.
TEST(WorkbookWriter, NulInATextIsKeptByXlsAndReplacedInXlsx) {
    const std::string text("a\0b\0", 4);
    for (const auto& c : kFormats) {
        test::TempDir dir;
        auto writer = createWorkbookWriter(dir / c.file, c.format);
        writer->writeText(0, 0, text);
        writer->writeText(0, 1, "plain");
        writer->save();
        const bool xlsx = c.format == WorkbookFormat::Xlsx;
        EXPECT_EQ(writer->textsWithCharactersReplaced(), xlsx ? 1u : 0u) << c.file;
        EXPECT_EQ(test::readSheet(*openWorkbook(dir / c.file), 0), (Table{{xlsx ? "t:a\xEF\xBF\xBD"
                                                                                  "b\xEF\xBF\xBD"
                                                                                : "t:" + text,
                                                                           "t:plain"}}))
            << c.file;
    }
}

// Each byte of a text that begins no UTF-8 character is written as U+FFFD: XLS (UTF-16) gets no lone
// surrogate and no slash from an overlong "/", XLSX no XML that its readers refuse.
TEST(WorkbookWriter, MalformedUtf8IsWrittenAsReplacementCharacters) {
    const std::string r = "\xEF\xBF\xBD";
    const struct {
        const char* text;
        std::string readBack;
    } cases[] = {
        {"a\xED\xA0\x80z", "a" + r + r + r + "z"},                         // U+D800
        {"a\xED\xA0\xBD\xED\xB8\x80z", "a" + r + r + r + r + r + r + "z"}, // a surrogate pair
        {"a\xC0\xAFz", "a" + r + r + "z"},                                 // overlong "/"
        {"a\xE0\x80\xAFz", "a" + r + r + r + "z"},                         // overlong "/" in three bytes
        {"a\xF4\x90\x80\x80z", "a" + r + r + r + r + "z"},                 // beyond U+10FFFF
        {"a\xE2\x82", "a" + r + r},                                        // cut at the end
        {"\xF0\x9F\x98\x80\xE2\x82\xAC", "\xF0\x9F\x98\x80\xE2\x82\xAC"},  // valid four and three bytes
    };
    for (const auto& format : kFormats) {
        test::TempDir dir;
        auto writer = createWorkbookWriter(dir / format.file, format.format);
        for (std::uint16_t col = 0; col < std::size(cases); ++col)
            writer->writeText(0, col, cases[col].text);
        writer->save();
        EXPECT_EQ(writer->textsWithCharactersReplaced(), 0u);
        const Table table = test::readSheet(*openWorkbook(dir / format.file), 0);
        ASSERT_EQ(table.size(), 1u) << format.file;
        ASSERT_EQ(table[0].size(), std::size(cases)) << format.file;
        for (std::size_t col = 0; col < std::size(cases); ++col)
            EXPECT_EQ(table[0][col], "t:" + cases[col].readBack) << format.file << ", column " << col;
    }
}

// One text per class of code points: XLSX writes U+FFFD for every character XML 1.0 does not
// allow and counts the texts; XLS keeps them all. Each file is read back by our reader, and
// the XLSX file by openpyxl too.
TEST(WorkbookWriter, CharactersXmlDoesNotAllowAreReplacedInXlsxAndCounted) {
    const std::string r = "\xEF\xBF\xBD";
    const struct {
        std::string text;
        bool xmlAllows;
    } cases[] = {
        {std::string("a\0b", 3), false}, // NUL
        {"a\x01\x08\x0B\x0C\x1F"
         "b",
         false},               // C0 controls
        {"a\x1B[31mb", false}, // ESC
        {"a\tb\nc", true},     // tab and line feed
        {"a\x7F\xC2\x85\xC2\x9F"
         "b",
         true},                             // DEL and C1 controls
        {"\xED\x9F\xBF\xEE\x80\x80", true}, // U+D7FF, U+E000
        {"a\xEF\xBF\xBE"
         "b",
         false}, // U+FFFE
        {"a\xEF\xBF\xBF"
         "b",
         false},                                                // U+FFFF
        {"\xEF\xBF\xBD\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", true}, // U+FFFD, U+10000, U+10FFFF
    };
    const auto xmlForm = [&](const std::string& text) {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if ((c < 0x20 && c != '\t' && c != '\n')) {
                out += r;
            } else if (text.compare(i, 3, "\xEF\xBF\xBE") == 0 || text.compare(i, 3, "\xEF\xBF\xBF") == 0) {
                out += r;
                i += 2;
            } else {
                out += text[i];
            }
        }
        return out;
    };
    for (const auto& format : kFormats) {
        test::TempDir dir;
        auto writer = createWorkbookWriter(dir / format.file, format.format);
        writer->addSheet("Zeichen");
        for (std::uint16_t col = 0; col < std::size(cases); ++col)
            writer->writeText(0, col, cases[col].text);
        writer->save();
        const bool xlsx = format.format == WorkbookFormat::Xlsx;
        EXPECT_EQ(writer->textsWithCharactersReplaced(), xlsx ? 5u : 0u) << format.file;
        std::vector<std::string> expected;
        for (const auto& c : cases)
            expected.push_back(xlsx ? xmlForm(c.text) : c.text);
        const Table table = test::readSheet(*openWorkbook(dir / format.file), 0);
        ASSERT_EQ(table.size(), 1u) << format.file;
        ASSERT_EQ(table[0].size(), std::size(cases)) << format.file;
        for (std::size_t col = 0; col < std::size(cases); ++col)
            EXPECT_EQ(table[0][col], "t:" + expected[col]) << format.file << ", column " << col;
        if (!xlsx)
            continue;
        const std::string output = test::runPython(R"py(
import openpyxl
sheet = openpyxl.load_workbook(")py" + (dir / format.file).string() +
                                                   R"py(")["Zeichen"]
for cell in sheet[1]:
    print(cell.value.encode("utf-8").hex())
)py");
        std::string hex;
        for (const std::string& text : expected) {
            for (const char c : text) {
                const char* digits = "0123456789abcdef";
                hex += digits[static_cast<unsigned char>(c) >> 4];
                hex += digits[static_cast<unsigned char>(c) & 15];
            }
            hex += '\n';
        }
        EXPECT_EQ(output, hex);
    }
}

// A sheet name holds the same characters as a cell: the XLSX workbook part stays readable.
TEST(WorkbookWriter, SheetNameWithCharactersXmlDoesNotAllowIsReadable) {
    test::TempDir dir;
    auto writer = createWorkbookWriter(dir / "name.xlsx", WorkbookFormat::Xlsx);
    writer->addSheet("Blatt\x07\xEF\xBF\xBE");
    writer->writeText(0, 0, "x");
    writer->save();
    EXPECT_EQ(writer->textsWithCharactersReplaced(), 1u);
    EXPECT_EQ(openWorkbook(dir / "name.xlsx")->sheetNames(),
              std::vector<std::string>{"Blatt\xEF\xBF\xBD\xEF\xBF\xBD"});
}

// "_x0031_" in a cell's XML is the escape of "1"; a text holding it literally keeps it through
// "_x005F_", the escape of the underscore: in the sheet's XML, and read back by our reader.
TEST(WorkbookWriter, XlsxKeepsTextsThatLookLikeCharacterEscapes) {
    const struct {
        const char* text;
        const char* xml;
    } cases[] = {
        {"P_x0031_", "P_x005F_x0031_"},
        {"_x005F_x00e9_", "_x005F_x005F_x005F_x00e9_"}, // the middle underscore ends one and starts one
        {"a_x12_b _x12345_ _xG000_", "a_x12_b _x12345_ _xG000_"},
    };
    test::TempDir dir;
    auto writer = createWorkbookWriter(dir / "escapes.xlsx", WorkbookFormat::Xlsx);
    for (std::uint16_t col = 0; col < std::size(cases); ++col)
        writer->writeText(0, col, cases[col].text);
    writer->save();
    const std::string output = test::runPython(R"py(
import re, zipfile
sheet = zipfile.ZipFile(")py" + (dir / "escapes.xlsx").string() +
                                               R"py(").read("xl/worksheets/sheet1.xml")
for text in re.findall(rb"<t[^>]*>([^<]*)</t>", sheet):
    print(text.decode())
)py");
    std::string expected;
    std::vector<std::string> readBack;
    for (const auto& c : cases) {
        expected += std::string(c.xml) + "\n";
        readBack.push_back(std::string("t:") + c.text);
    }
    EXPECT_EQ(output, expected);
    EXPECT_EQ(test::readSheet(*openWorkbook(dir / "escapes.xlsx"), 0), Table{readBack});
}

TEST(WorkbookWriter, FormatFollowsTheExtension) {
    EXPECT_EQ(formatForExtension("a/Export.XLSX"), WorkbookFormat::Xlsx);
    EXPECT_EQ(formatForExtension("Export.xls"), WorkbookFormat::Xls);
    EXPECT_EQ(formatForExtension("Export.csv"), std::nullopt);
    EXPECT_EQ(formatForExtension("Export"), std::nullopt);
    EXPECT_EQ(formatForExtension("Export.xlsx.bak"), std::nullopt);
}

} // namespace
} // namespace cohort
