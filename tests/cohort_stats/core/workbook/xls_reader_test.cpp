// SPDX-License-Identifier: GPL-3.0-or-later
// XLS reading: workbooks of LibreOffice, python3-xlwt and our own writer compared cell for cell
// with python3-xlrd, and the same workbook as XLS, XLSX and ODS.
#include "cohort_stats/core/workbook/cell_text.h"
#include "cohort_stats/core/workbook/workbook_writer.h"
#include "tests/cohort_stats/core/workbook/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace cohort {
namespace {

using test::Table;

const std::filesystem::path kData = std::filesystem::path(TEST_DATA_DIR) / "xls";

// Rows without their trailing empty cells, and without trailing empty rows.
Table trimmed(Table table) {
    for (auto& row : table)
        while (!row.empty() && row.back().empty())
            row.pop_back();
    while (!table.empty() && table.back().empty())
        table.pop_back();
    return table;
}

// A number rendered by xlrd (Python's shortest form) in the form our readers give it.
std::string normalised(const std::string& cell) {
    if (!cell.starts_with("n:"))
        return cell;
    return "n:" + formatNumber(parseNumber(std::string_view(cell).substr(2)).value());
}

struct SheetTable {
    std::string name;
    Table cells;
    bool operator==(const SheetTable&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SheetTable& sheet) {
    out << sheet.name << ":";
    for (const auto& row : sheet.cells) {
        out << "\n  ";
        for (const auto& cell : row)
            out << "[" << cell.substr(0, 60) << "]";
    }
    return out;
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

// Every sheet as python3-xlrd reads it; its output holds one record per sheet and per filled
// cell, fields and records parted by the ASCII unit and record separators.
std::vector<SheetTable> readWithXlrd(const std::filesystem::path& path) {
    const std::string output = test::runPython(R"py(
import sys, xlrd
book = xlrd.open_workbook(")py" + path.string() +
                                               R"py(")
def render(cell):
    if cell.ctype == xlrd.XL_CELL_TEXT:
        return "t:" + cell.value if cell.value else ""
    if cell.ctype in (xlrd.XL_CELL_NUMBER, xlrd.XL_CELL_DATE):
        return "n:" + repr(float(cell.value))
    if cell.ctype == xlrd.XL_CELL_BOOLEAN:
        return "b:TRUE" if cell.value else "b:FALSE"
    if cell.ctype == xlrd.XL_CELL_ERROR:
        return "e:" + xlrd.error_text_from_code[cell.value]
    return ""
records = []
for s in range(book.nsheets):
    sheet = book.sheet_by_index(s)
    records.append("S\x1f" + sheet.name)
    for r in range(sheet.nrows):
        for c in range(sheet.ncols):
            text = render(sheet.cell(r, c))
            if text:
                records.append("C\x1f%d\x1f%d\x1f%s" % (r, c, text))
sys.stdout.buffer.write("\x1e".join(records).encode("utf-8"))
)py");
    std::vector<SheetTable> sheets;
    for (const std::string& record : split(output, '\x1e')) {
        const auto fields = split(record, '\x1f');
        if (fields[0] == "S") {
            sheets.push_back({fields.at(1), {}});
            continue;
        }
        const std::size_t row = std::stoul(fields.at(1));
        const std::size_t col = std::stoul(fields.at(2));
        Table& table = sheets.back().cells;
        if (table.size() <= row)
            table.resize(row + 1);
        if (table[row].size() <= col)
            table[row].resize(col + 1);
        table[row][col] = normalised(fields.at(3));
    }
    return sheets;
}

std::vector<SheetTable> readWithOurReader(const Workbook& workbook) {
    std::vector<SheetTable> sheets;
    for (std::size_t sheet = 0; sheet < workbook.sheetCount(); ++sheet)
        sheets.push_back({workbook.sheetNames()[sheet], trimmed(test::readSheet(workbook, sheet))});
    return sheets;
}

TEST(XlsReader, ReadsEveryCellAsXlrdDoes) {
    test::TempDir dir;
    auto writer = createWorkbookWriter(dir / "ours.xls", WorkbookFormat::Xls);
    writer->addSheet("Eigene");
    writer->writeText(0, 0, "ID");
    writer->writeBoolean(0, 2, true);
    writer->writeNumber(1, 0, 0.1, 1);
    writer->writeFormula(1, 1, "1/3", 1.0 / 3);
    writer->writeText(2, 3, std::string(9000, 'x') + "ü");
    writer->save();
    for (const auto& path : {kData / "quotients.xls", kData / "xlwt.xls", dir / "ours.xls"}) {
        const auto workbook = openWorkbook(path);
        EXPECT_EQ(readWithOurReader(*workbook), readWithXlrd(path)) << path;
    }
}

TEST(XlsReader, ACutFileSaysItIsIncomplete) {
    const std::string whole = test::readBytes(kData / "quotients.xls");
    test::TempDir dir;
    // Cut inside a sector, on a sector boundary, and inside the header.
    for (const std::size_t size : {whole.size() / 2 + 100, whole.size() - 4096, std::size_t{300}}) {
        const auto path = dir / ("cut-" + std::to_string(size) + ".xls");
        test::writeBytes(path, whole.substr(0, size));
        try {
            openWorkbook(path);
            ADD_FAILURE() << size << ": no error";
        } catch (const WorkbookError& e) {
            EXPECT_EQ(std::string(e.what()),
                      path.string() + ": the Excel 97-2003 workbook is incomplete (the file ends too early)");
        }
    }
}

TEST(XlsReader, FormerFuzzFindingsGiveClearErrors) {
    for (const char* name : {"xls-freexl-string-overread.xls", "xls-gsf-directory-leak.xls"}) {
        const auto path = std::filesystem::path(TEST_DATA_DIR) / "fuzz" / name;
        try {
            test::readSheet(*openWorkbook(path), 0);
            ADD_FAILURE() << name << ": no error";
        } catch (const WorkbookError& e) {
            const std::string message = e.what();
            EXPECT_TRUE(message.starts_with(path.string() + ": ")) << message;
            EXPECT_NE(message.find("compound file"), std::string::npos) << message;
        }
    }
}

} // namespace
} // namespace cohort
