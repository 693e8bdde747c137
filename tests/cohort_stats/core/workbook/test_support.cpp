// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/cohort_stats/core/workbook/test_support.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <zip.h>

namespace cohort::test {

void writeZip(const std::filesystem::path& path, const ZipEntries& entries, bool deflate,
              const char* password) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, content] : entries) {
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE);
        ASSERT_GE(index, 0) << name;
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                 deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
        if (password) {
            const auto at = static_cast<zip_uint64_t>(index);
            ASSERT_EQ(zip_file_set_encryption(archive, at, ZIP_EM_AES_256, password), 0);
        }
    }
    ASSERT_EQ(zip_close(archive), 0) << path;
}

std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string render(const Cell& cell) {
    switch (cell.kind) {
    case CellKind::Empty:
        return "";
    case CellKind::Text:
        return "t:" + cell.text;
    case CellKind::Number:
        return "n:" + cell.text;
    case CellKind::Boolean:
        return "b:" + cell.text;
    case CellKind::Error:
        return "e:" + cell.text;
    }
    return "?";
}

Table readSheet(const Workbook& workbook, std::size_t sheet) {
    Table table;
    auto cursor = workbook.rows(sheet);
    Row row;
    while (cursor->next(row)) {
        EXPECT_EQ(row.index, table.size()) << "rows come in order without gaps";
        std::vector<std::string> cells;
        for (std::size_t col = 0; col < row.size(); ++col)
            cells.push_back(render(row.at(col)));
        table.push_back(cells);
    }
    return table;
}

std::string runPython(const std::string& script) {
    TempDir dir;
    writeBytes(dir / "script.py", script);
    const std::string command = "/usr/bin/python3 " + (dir / "script.py").string() + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "python cannot be started";
        return {};
    }
    std::string output;
    std::array<char, 4096> chunk;
    while (const std::size_t n = fread(chunk.data(), 1, chunk.size(), pipe))
        output.append(chunk.data(), n);
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0) << output;
    return output;
}

} // namespace cohort::test
