// SPDX-License-Identifier: GPL-3.0-or-later
// A row cursor holds on to what it reads: it reads on unchanged after its workbook is gone.
#include "cohort_stats/core/workbook/workbook_writer.h"
#include "tests/cohort_stats/core/workbook/test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace cohort {
namespace {

// Enough rows that every format's sheet spans several read chunks and a CSV buffer of its own
// memory mapping, so reading from released memory does not go unnoticed.
constexpr std::size_t kRows = 20000;

std::string label(std::size_t row) {
    return "Probe " + std::to_string(row);
}

std::unique_ptr<Workbook> writeXlsx(const test::TempDir& dir) {
    std::string strings = "<sst>";
    std::string rows;
    for (std::size_t r = 0; r < kRows; ++r) {
        strings += "<si><t>" + label(r) + "</t></si>";
        rows += "<row><c t=\"s\"><v>" + std::to_string(r) + "</v></c></row>";
    }
    test::writeZip(
        dir / "lifetime.xlsx",
        {{"xl/workbook.xml", "<workbook><sheets><sheet name=\"S\" r:id=\"rId1\"/></sheets></workbook>"},
         {"xl/_rels/workbook.xml.rels",
          "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"sheet.xml\"/>"
          "</Relationships>"},
         {"xl/sharedStrings.xml", strings + "</sst>"},
         {"xl/sheet.xml", "<worksheet><sheetData>" + rows + "</sheetData></worksheet>"}});
    return openWorkbook(dir / "lifetime.xlsx");
}

std::unique_ptr<Workbook> writeOds(const test::TempDir& dir) {
    std::string rows;
    for (std::size_t r = 0; r < kRows; ++r) {
        rows += "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>" + label(r) +
                "</text:p></table:table-cell></table:table-row>";
    }
    test::writeZip(dir / "lifetime.ods",
                   {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                    {"content.xml", "<office:document-content><office:body><office:spreadsheet>"
                                    "<table:table table:name=\"T\">" +
                                        rows +
                                        "</table:table></office:spreadsheet></office:body>"
                                        "</office:document-content>"}});
    return openWorkbook(dir / "lifetime.ods");
}

std::unique_ptr<Workbook> csvBuffer(const test::TempDir&) {
    std::string text;
    for (std::size_t r = 0; r < kRows; ++r) {
        text += label(r) + "\n";
    }
    return openWorkbook(text, "lifetime.csv");
}

std::unique_ptr<Workbook> writeXls(const test::TempDir& dir) {
    auto writer = createWorkbookWriter(dir / "lifetime.xls", WorkbookFormat::Xls);
    writer->addSheet("S");
    for (std::size_t r = 0; r < kRows; ++r) {
        writer->writeText(static_cast<std::uint32_t>(r), 0, label(r));
    }
    writer->save();
    return openWorkbook(dir / "lifetime.xls");
}

struct LifetimeCase {
    const char* format;
    std::function<std::unique_ptr<Workbook>(const test::TempDir&)> open;
};

TEST(RowCursor, ReadsOnAfterItsWorkbookIsDestroyed) {
    const LifetimeCase cases[] = {
        {"XLSX", writeXlsx}, {"ODS", writeOds}, {"CSV in memory", csvBuffer}, {"XLS", writeXls}};
    for (const LifetimeCase& c : cases) {
        SCOPED_TRACE(c.format);
        test::TempDir dir;
        auto workbook = c.open(dir);
        const auto cursor = workbook->rows(0);
        Row row;
        ASSERT_TRUE(cursor->next(row));
        workbook.reset();
        std::vector<std::string> read{row.at(0).text};
        while (cursor->next(row)) {
            read.push_back(row.at(0).text);
        }
        ASSERT_EQ(read.size(), kRows);
        for (std::size_t r = 0; r < kRows; ++r) {
            ASSERT_EQ(read[r], label(r));
        }
    }
}

} // namespace
} // namespace cohort
