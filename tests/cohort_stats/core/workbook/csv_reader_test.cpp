// SPDX-License-Identifier: GPL-3.0-or-later
// CSV reading: delimiter, quoting, line ends, byte order mark, numbers and texts.
#include "tests/cohort_stats/core/workbook/test_support.h"
#include "utf8/utf8.h"

#include <gtest/gtest.h>

namespace cohort {
namespace {

using test::Table;

TEST(CsvReader, SplitsRecordsAndFields) {
    const struct {
        const char* name;
        std::string text;
        Table table;
    } cases[] = {
        {"comma", "ID,ALB (Q)\nA,3.1\n", {{"t:ID", "t:ALB (Q)"}, {"t:A", "n:3.1"}}},
        {"semicolon with decimal commas", "ID;Wert\r\nA;0,8\r\n", {{"t:ID", "t:Wert"}, {"t:A", "n:0,8"}}},
        {"semicolon: a point groups thousands, so the field stays text",
         "ID;Wert;Q\nA;1.234;-,5\n",
         {{"t:ID", "t:Wert", "t:Q"}, {"t:A", "t:1.234", "n:-,5"}}},
        {"a title line above semicolon-separated fields",
         "Laborexport 2024\nID;Wert\nA;47,4\n",
         {{"t:Laborexport 2024", ""}, {"t:ID", "t:Wert"}, {"t:A", "n:47,4"}}},
        {"comma: a decimal comma would split the field",
         "ID,Wert\nA,\"0,8\"\n",
         {{"t:ID", "t:Wert"}, {"t:A", "t:0,8"}}},
        {"quotes, doubled quotes, delimiters and line breaks inside quotes",
         "\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\"\n",
         {{"t:a,b", "t:say \"hi\"", "t:two\nlines"}}},
        {"byte order mark, CR line ends, number forms",
         "\xEF\xBB\xBFID\r1e3\r-.5\r 7\r",
         {{"t:ID"}, {"n:1e3"}, {"n:-.5"}, {"t: 7"}}},
        {"empty lines inside stay, trailing ones go", "A\n\n\nB,\n\n\n", {{"t:A"}, {}, {}, {"t:B"}}},
        {"width of the widest record", "A\nB,,C\n", {{"t:A", "", ""}, {"t:B", "", "t:C"}}},
        {"no final line end", "x;y", {{"t:x", "t:y"}}},
        {"UTF-8 text", "Grüße,Ä\n", {{"t:Grüße", "t:Ä"}}},
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        test::writeBytes(dir / "input.csv", c.text);
        const auto workbook = openWorkbook(dir / "input.csv");
        EXPECT_EQ(workbook->sheetNames(), std::vector<std::string>{"input"}) << c.name;
        EXPECT_EQ(test::readSheet(*workbook, 0), c.table) << c.name;
        EXPECT_EQ(test::readSheet(*openWorkbook(c.text, "memory.csv"), 0), c.table) << c.name;
    }
}

// A number field keeps the text it was written with (an identification "100000" or "0012" stays as it
// is), and its cell still carries the value.
TEST(CsvReader, NumberFieldsKeepTheirTextAndCarryTheirValue) {
    const auto workbook = openWorkbook("ID;Q\n100000;0,8\n23000000;1e3\n", "ids.csv");
    const auto rows = workbook->rows(0);
    Row row;
    ASSERT_TRUE(rows->next(row));
    ASSERT_TRUE(rows->next(row));
    EXPECT_EQ(row.at(0).text, "100000");
    EXPECT_EQ(row.at(1).text, "0,8");
    EXPECT_DOUBLE_EQ(row.at(1).number, 0.8);
    ASSERT_TRUE(rows->next(row));
    EXPECT_EQ(row.at(0).text, "23000000");
    EXPECT_DOUBLE_EQ(row.at(1).number, 1000);
}

// Quotes as the spreadsheets read them: only a quote at the start of a field opens a quoted field;
// anywhere else it is a character, so it cannot swallow the rows after it.
TEST(CsvReader, AQuoteInsideAnUnquotedFieldIsACharacter) {
    const struct {
        const char* name;
        std::string text;
        Table table;
    } cases[] = {
        {"inch mark in a remark",
         "ID,Remark\nA,tube 5\" broken\nB,ok\n",
         {{"t:ID", "t:Remark"}, {"t:A", "t:tube 5\" broken"}, {"t:B", "t:ok"}}},
        {"a lone quote at the end of a field", "A;x\"\nB;y\n", {{"t:A", "t:x\""}, {"t:B", "t:y"}}},
        {"text after the closing quote stays in the field", "\"ab\"c,d\n", {{"t:abc", "t:d"}}},
        {"a quote after the closing quote is a character", "\"ab\"c\"d\n", {{"t:abc\"d"}}},
        {"a quoted field spans lines", "\"a\r\nb\",c\nd,e\n", {{"t:a\r\nb", "t:c"}, {"t:d", "t:e"}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(test::readSheet(*openWorkbook(c.text, "quotes.csv"), 0), c.table) << c.name;
    }
}

// The encoding is decided for the whole file: a byte order mark decides, else UTF-8 when every byte
// is UTF-8, else Windows-1252, wherever the first other byte lies. No cell holds invalid UTF-8.
TEST(CsvReader, TheWholeFileDecidesTheEncoding) {
    const std::string padding(70000, 'x'); // beyond the first 64 KiB
    const auto utf16 = [](const std::u16string& text, bool little) {
        std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
        for (const char16_t unit : text) {
            const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
            bytes += little ? std::string{low, high} : std::string{high, low};
        }
        return bytes;
    };
    const struct {
        const char* name;
        std::string text;
        std::string lastCell;
        std::string encoding;
    } cases[] = {
        {"UTF-8", "ID;Name\n1;Pm\xC3\xBCller\n", "Pm\xC3\xBCller", "UTF-8"},
        {"UTF-8 with byte order mark", "\xEF\xBB\xBFID;Name\n1;Pm\xC3\xBCller\n", "Pm\xC3\xBCller",
         "UTF-8 with byte order mark"},
        {"UTF-16 little-endian", utf16(u"ID;Name\r\n1;Pm\u00FCller \U0001F600\r\n", true),
         "Pm\xC3\xBCller \xF0\x9F\x98\x80", "UTF-16"},
        {"UTF-16 big-endian", utf16(u"ID;Name\n1;\u00C4\u20AC\n", false), "\xC3\x84\xE2\x82\xAC", "UTF-16"},
        {"Windows-1252 early", "ID;Name\n1;Pm\xFCller \x80\n", "Pm\xC3\xBCller \xE2\x82\xAC", "Windows-1252"},
        {"Windows-1252 after 64 KiB of ASCII", "ID;Name\n0;" + padding + "\n1;Pm\xFCller\n", "Pm\xC3\xBCller",
         "Windows-1252"},
        {"UTF-8 early, one Windows-1252 byte late: the whole file is Windows-1252",
         "ID;Name\n1;\xC3\xBC\n0;" + padding + "\n2;\xFC\n", "\xC3\xBC", "Windows-1252"},
        {"a UTF-8 character split across two chunks read",
         "ID;Name\n1;" + std::string(65536 - 11, 'x') + "\xC3\xBC\n",
         std::string(65536 - 11, 'x') + "\xC3\xBC", "UTF-8"},
        {"a byte Windows-1252 leaves undefined",
         "ID;Name\n1;a\x81"
         "b\n",
         "a\xEF\xBF\xBD"
         "b",
         "Windows-1252"},
        {"an overlong form is no UTF-8", "ID;Name\n1;\xC0\xAF\n", "\xC3\x80\xC2\xAF", "Windows-1252"},
        {"an encoded surrogate is no UTF-8", "ID;Name\n1;\xED\xA0\x80\n", "\xC3\xAD\xC2\xA0\xE2\x82\xAC",
         "Windows-1252"},
        {"a character cut at the end is no UTF-8", "ID;Name\n1;\xE2\x82", "\xC3\xA2\xE2\x80\x9A",
         "Windows-1252"},
        {"UTF-8 with byte order mark and bytes that form no character",
         "\xEF\xBB\xBFID;Name\n1;a\xFF\xED\xA0\x80"
         "b\xF8\x88\x80\x80\x80\n",
         "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
         "b\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD",
         "UTF-8 with byte order mark"},
        {"UTF-16 with a lone surrogate",
         utf16(u"ID;Name\n1;a\xD800"
               "b\n",
               true),
         "a\xEF\xBF\xBD"
         "b",
         "UTF-16"},
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        test::writeBytes(dir / "input.csv", c.text);
        for (const auto& workbook : {openWorkbook(dir / "input.csv"), openWorkbook(c.text, "memory.csv")}) {
            const Table table = test::readSheet(*workbook, 0);
            ASSERT_FALSE(table.empty()) << c.name;
            EXPECT_EQ(table.front(), (std::vector<std::string>{"t:ID", "t:Name"})) << c.name;
            EXPECT_EQ(table.back().back(), "t:" + c.lastCell) << c.name;
            EXPECT_TRUE(workbook->textNote().starts_with(c.encoding + ", "))
                << c.name << ": " << workbook->textNote();
            for (const auto& row : table)
                for (const auto& cell : row)
                    EXPECT_FALSE(utf8::firstInvalidOffset(cell)) << c.name << ": " << cell;
        }
    }
}

// The report tells how the text was read: its encoding, the records read, and a quoted field that
// the file ends inside (which then holds the rest of the file).
TEST(CsvReader, TellsHowTheTextWasRead) {
    EXPECT_EQ(openWorkbook("ID;Q\nA;1\nB;2\n\n", "a.csv")->textNote(), "UTF-8, 3 records");
    EXPECT_EQ(openWorkbook("ID\n", "b.csv")->textNote(), "UTF-8, 1 record");
    EXPECT_EQ(openWorkbook("ID,Q\nA,\"open\nB,2\nC,3\n", "c.csv")->textNote(),
              "UTF-8, 2 records; the quoted field opened in line 2 is never closed, so it holds the rest of "
              "the file");
}

TEST(CsvReader, NamesTheDecimalSeparatorOfItsNumbers) {
    EXPECT_EQ(openWorkbook("ID;Wert\nA;0,8\n", "de.csv")->textDecimalSeparator(), ',');
    EXPECT_EQ(openWorkbook("ID,Wert\nA,0.8\n", "en.csv")->textDecimalSeparator(), '.');
    EXPECT_EQ(openWorkbook("ID\nA\n", "one.csv")->textDecimalSeparator(), '.');
}

} // namespace
} // namespace cohort
