// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the workbook tests: a private folder, ZIP fixtures written from text,
// sheets rendered as tables of "kind:text" cells, and the independent Python readers.
#pragma once

#include "cohort_stats/core/workbook/workbook.h"
#include "tests/support/temp_folder.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace cohort::test {

using TempDir = test_support::TempFolder;

using ZipEntries = std::vector<std::pair<std::string, std::string>>;
// Writes a ZIP of deflated entries, or of stored ones when `deflate` is false;
// with a password the entries are encrypted.
void writeZip(const std::filesystem::path& path, const ZipEntries& entries, bool deflate = true,
              const char* password = nullptr);
std::string readBytes(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, const std::string& bytes);

// A cell as "t:text", "n:1.5", "b:TRUE", "e:#N/A", or "" for an empty cell.
std::string render(const Cell& cell);
using Table = std::vector<std::vector<std::string>>;
// Every row of a sheet; an empty row renders as an empty list.
Table readSheet(const Workbook& workbook, std::size_t sheet);

// Runs a Python 3 script with the system interpreter; answers its standard output.
// Fails the test when the script fails.
std::string runPython(const std::string& script);

} // namespace cohort::test
