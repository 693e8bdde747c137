// SPDX-License-Identifier: GPL-3.0-or-later
// Every cell of the project's workbook fixtures, as our readers read it, equals what an independent
// reader reads: openpyxl for XLSX, xlrd for XLS, Python's csv module for CSV (the file's encoding
// decided as ours does) and LibreOffice's CSV export for ODS. independent_readers.py compares.
#include "tests/cohort_stats/core/workbook/test_support.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <string>

namespace cohort {
namespace {

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

char kindLetter(CellKind kind) {
    switch (kind) {
    case CellKind::Text:
        return 't';
    case CellKind::Number:
        return 'n';
    case CellKind::Boolean:
        return 'b';
    case CellKind::Error:
        return 'x';
    case CellKind::Empty:
        break;
    }
    return 'e';
}

// Our reading of every sheet as the JSON the script takes.
std::string ourReading(const Workbook& workbook) {
    std::string json = "[";
    for (std::size_t sheet = 0; sheet < workbook.sheetCount(); ++sheet) {
        json += (sheet > 0 ? ",[" : "[") + jsonString(workbook.sheetNames()[sheet]) + ",[";
        auto cursor = workbook.rows(sheet);
        Row row;
        bool firstRow = true;
        while (cursor->next(row)) {
            std::string cells;
            for (std::size_t col = 0; col < row.size(); ++col) {
                const Cell& cell = row.at(col);
                if (cell.empty())
                    continue;
                char number[32]; // locale-free, as JSON wants it
                const auto written = std::to_chars(number, number + sizeof number, cell.number);
                cells += (cells.empty() ? "[" : ",[") + std::to_string(col) + ",\"" + kindLetter(cell.kind) +
                         "\"," + jsonString(cell.text) + "," + std::string(number, written.ptr) + "]";
            }
            if (cells.empty())
                continue;
            json += (firstRow ? "[" : ",[") + std::to_string(row.index) + ",[" + cells + "]]";
            firstRow = false;
        }
        json += "]]";
    }
    return json + "]";
}

TEST(IndependentReaders, EveryCellOfTheFixturesReadsAsAnotherReaderReadsIt) {
    if (std::system("/usr/bin/python3 -c 'import xlrd, openpyxl' 2>/dev/null") != 0 ||
        std::system("command -v soffice > /dev/null") != 0) {
        GTEST_SKIP() << "python3-xlrd, python3-openpyxl or LibreOffice is not installed";
    }
    const std::string root = SOURCE_ROOT;
    const struct {
        const char* path;
        const char* kind;
    } fixtures[] = {
        {"resources/vexa/workbooks/Vorlage.xlsx", "xlsx"},
        {"tests/cohort_stats/core/workbook/data/xls/quotients.xlsx", "xlsx"},
        {"tests/cohort_stats/ui/data/lo_cohort.xlsx", "xlsx"},
        {"fuzz/seeds/bytes/openpyxl.xlsx", "xlsx"},
        {"fuzz/seeds/bytes/ours.xlsx", "xlsx"},
        {"tests/cohort_stats/core/workbook/data/xls/quotients.xls", "xls"},
        {"tests/cohort_stats/core/workbook/data/xls/xlwt.xls", "xls"},
        {"tests/cohort_stats/core/data/german_cohort.csv", "csv"},
        {"fuzz/seeds/bytes/semicolon.csv", "csv"},
        {"fuzz/seeds/csv/semicolon.csv", "csv"},
        {"fuzz/seeds/csv/comma.csv", "csv"},
        {"fuzz/seeds/csv/windows1252.csv", "csv"},
        {"fuzz/seeds/csv/utf16.csv", "csv"},
        {"fuzz/seeds/csv/bom-with-invalid-bytes.csv", "csv"},
        {"tests/cohort_stats/core/workbook/data/xls/quotients.ods", "ods"},
        {"tests/cohort_stats/ui/data/lo_cohort.ods", "ods"},
    };
    test::TempDir dir;
    for (const auto& fixture : fixtures) {
        SCOPED_TRACE(fixture.path);
        const std::string path = root + "/" + fixture.path;
        test::writeBytes(dir / "ours.json", ourReading(*openWorkbook(path)));
        const std::string command =
            "/usr/bin/python3 " + root + "/tests/cohort_stats/core/workbook/independent_readers.py " +
            (dir / "ours.json").string() + " '" + path + "' " + fixture.kind + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        char chunk[4096];
        while (const std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe))
            output.append(chunk, n);
        EXPECT_EQ(pclose(pipe), 0) << output;
        EXPECT_NE(output.find(", 0 differences"), std::string::npos) << output;
        EXPECT_EQ(output.find("compared 0 cells"), std::string::npos) << output;
    }
}

} // namespace
} // namespace cohort
