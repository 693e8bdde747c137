// SPDX-License-Identifier: GPL-3.0-or-later
// ODS reading: tables in order, repeated rows and cells, value types, cached results.
#include "cohort_stats/core/workbook/readers.h"
#include "tests/cohort_stats/core/workbook/test_support.h"

#include <gtest/gtest.h>

namespace cohort {
namespace {

using test::readSheet;
using test::Table;

std::string contentXml(const std::string& tables) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\">"
           "<office:body><office:spreadsheet>" +
           tables +
           "</office:spreadsheet></office:body>"
           "</office:document-content>";
}

std::unique_ptr<Workbook> openOdsFixture(const test::TempDir& dir, const std::string& tables) {
    test::writeZip(dir / "fixture.ods", {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                                         {"content.xml", contentXml(tables)}});
    return openWorkbook(dir / "fixture.ods");
}

TEST(OdsReader, ReadsValueTypesRepeatsAndCachedResults) {
    test::TempDir dir;
    const auto workbook = openOdsFixture(dir, R"xml(
<table:table table:name="Werte">
  <table:table-column table:number-columns-repeated="1024"/>
  <table:table-header-rows>
    <table:table-row>
      <table:table-cell office:value-type="string"><text:p>Lab. No.</text:p></table:table-cell>
      <table:table-cell office:value-type="string"><text:p>two<text:s text:c="2"/>words</text:p><text:p>second line</text:p></table:table-cell>
      <table:table-cell office:value-type="string"><office:annotation><text:p>a note</text:p></office:annotation><text:p>noted</text:p></table:table-cell>
      <table:table-cell table:number-columns-repeated="1021"/>
    </table:table-row>
  </table:table-header-rows>
  <table:table-row table:number-rows-repeated="2">
    <table:table-cell office:value-type="float" office:value="3.1223628689999998"><text:p>3,12</text:p></table:table-cell>
    <table:table-cell table:formula="of:=TRUE()" office:value-type="boolean" office:boolean-value="true"><text:p>WAHR</text:p></table:table-cell>
    <table:table-cell table:formula="of:=1/0"><text:p>#DIV/0!</text:p></table:table-cell>
    <table:table-cell table:formula="of:=1000*0.8/11.89" office:value-type="float" office:value="67.2834314550042"><text:p>67,28</text:p></table:table-cell>
  </table:table-row>
  <table:table-row table:number-rows-repeated="3"><table:table-cell table:number-columns-repeated="1024"/></table:table-row>
  <table:table-row>
    <table:table-cell table:number-columns-repeated="2" office:value-type="percentage" office:value="0.5"><text:p>50%</text:p></table:table-cell>
    <table:covered-table-cell/>
    <table:table-cell office:value-type="date" office:date-value="2024-02-29"><text:p>29.02.24</text:p></table:table-cell>
    <table:table-cell office:value-type="boolean" office:boolean-value="false"><text:p>FALSCH</text:p></table:table-cell>
  </table:table-row>
  <table:table-row table:number-rows-repeated="1048569"><table:table-cell table:number-columns-repeated="1024"/></table:table-row>
</table:table>
<table:table table:name="Leer"><table:table-row table:number-rows-repeated="1048576"><table:table-cell/></table:table-row></table:table>
<table:table table:name="Zwei"><table:table-row><table:table-cell table:number-columns-repeated="2"/><table:table-cell office:value-type="string"><text:p>x</text:p></table:table-cell></table:table-row></table:table>
)xml");
    EXPECT_EQ(workbook->sheetNames(), (std::vector<std::string>{"Werte", "Leer", "Zwei"}));
    const std::vector<std::string> values{"n:3.122362869", "b:TRUE", "e:#DIV/0!", "n:67.2834314550042", ""};
    EXPECT_EQ(readSheet(*workbook, 0), (Table{{"t:Lab. No.", "t:two  words\nsecond line", "t:noted", "", ""},
                                              values,
                                              values,
                                              {},
                                              {},
                                              {},
                                              {"n:0.5", "n:0.5", "", "t:2024-02-29", "b:FALSE"}}))
        << "trailing empty rows are not part of the sheet";
    EXPECT_EQ(readSheet(*workbook, 1), Table{});
    EXPECT_EQ(readSheet(*workbook, 2), (Table{{"", "", "t:x"}}));
}

// Many small tables: reading them in order reads content.xml twice in all (the pass at opening
// and one for the rows), however many tables there are; out of order and side by side they
// still read right.
TEST(OdsReader, ReadsTheContentOnceForAllTables) {
    test::TempDir dir;
    constexpr std::size_t kTables = 300;
    std::string tables;
    for (std::size_t t = 0; t < kTables; ++t) {
        tables += "<table:table table:name=\"T" + std::to_string(t) + "\">";
        if (t % 3 != 1)
            tables += "<table:table-row><table:table-cell office:value-type=\"float\" office:value=\"" +
                      std::to_string(t) + "\"/></table:table-row>";
        tables += "</table:table>";
    }
    const std::string content = contentXml(tables);
    test::writeZip(dir / "tables.ods", {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                                        {"content.xml", content}});
    const auto expected = [](std::size_t t) {
        return t % 3 == 1 ? Table{} : Table{{"n:" + std::to_string(t)}};
    };

    const std::shared_ptr<const ZipArchive> zip = ZipArchive::openFile(dir / "tables.ods", "tables.ods");
    const auto workbook = openOds(zip);
    ASSERT_EQ(workbook->sheetCount(), kTables);
    for (std::size_t t = 0; t < kTables; ++t)
        ASSERT_EQ(readSheet(*workbook, t), expected(t)) << t;
    EXPECT_LE(zip->bytesRead(), 2 * content.size() + 100);

    for (const std::size_t t : {200, 5, 5, 299, 0})
        EXPECT_EQ(readSheet(*workbook, t), expected(t)) << t;
    auto first = workbook->rows(3);
    auto second = workbook->rows(6);
    Row row;
    ASSERT_TRUE(second->next(row));
    EXPECT_EQ(test::render(row.at(0)), "n:6");
    ASSERT_TRUE(first->next(row));
    EXPECT_EQ(test::render(row.at(0)), "n:3");
    EXPECT_FALSE(first->next(row));
    EXPECT_FALSE(second->next(row));
}

} // namespace
} // namespace cohort
