// SPDX-License-Identifier: GPL-3.0-or-later
// CSV reading: delimiter, quoting, line ends, byte order mark, numbers and texts.
#include "tests/cohort_stats/core/workbook/test_support.h"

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
        {"semicolon with decimal commas", "ID;Wert\r\nA;0,8\r\n", {{"t:ID", "t:Wert"}, {"t:A", "n:0.8"}}},
        {"semicolon: a point groups thousands, so the field stays text",
         "ID;Wert;Q\nA;1.234;-,5\n",
         {{"t:ID", "t:Wert", "t:Q"}, {"t:A", "t:1.234", "n:-0.5"}}},
        {"a title line above semicolon-separated fields",
         "Laborexport 2024\nID;Wert\nA;47,4\n",
         {{"t:Laborexport 2024", ""}, {"t:ID", "t:Wert"}, {"t:A", "n:47.4"}}},
        {"comma: a decimal comma would split the field",
         "ID,Wert\nA,\"0,8\"\n",
         {{"t:ID", "t:Wert"}, {"t:A", "t:0,8"}}},
        {"quotes, doubled quotes, delimiters and line breaks inside quotes",
         "\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\"\n",
         {{"t:a,b", "t:say \"hi\"", "t:two\nlines"}}},
        {"byte order mark, CR line ends, number forms",
         "\xEF\xBB\xBFID\r1e3\r-.5\r 7\r",
         {{"t:ID"}, {"n:1000"}, {"n:-0.5"}, {"t: 7"}}},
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

TEST(CsvReader, NamesTheDecimalSeparatorOfItsNumbers) {
    EXPECT_EQ(openWorkbook("ID;Wert\nA;0,8\n", "de.csv")->textDecimalSeparator(), ',');
    EXPECT_EQ(openWorkbook("ID,Wert\nA,0.8\n", "en.csv")->textDecimalSeparator(), '.');
    EXPECT_EQ(openWorkbook("ID\nA\n", "one.csv")->textDecimalSeparator(), '.');
}

} // namespace
} // namespace cohort
