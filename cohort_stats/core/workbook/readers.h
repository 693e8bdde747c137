// SPDX-License-Identifier: GPL-3.0-or-later
// The individual readers behind openWorkbook(); each takes its container or bytes.
#pragma once

#include "cohort_stats/core/workbook/workbook.h"
#include "cohort_stats/core/workbook/zip_archive.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace cohort {

// Answers nothing (null) when the ZIP holds no XLSX workbook.
std::unique_ptr<Workbook> openXlsx(std::shared_ptr<const ZipArchive> zip);
// Answers nothing (null) when the ZIP holds no ODS spreadsheet.
std::unique_ptr<Workbook> openOds(std::shared_ptr<const ZipArchive> zip);
// An Excel 97-2003 compound file, on disk or in memory (the bytes are read at opening).
std::unique_ptr<Workbook> openXls(const std::filesystem::path& path, std::string label);
std::unique_ptr<Workbook> openXls(std::string_view bytes, std::string label);
// CSV text: a file, or bytes held in memory.
std::unique_ptr<Workbook> openCsvFile(const std::filesystem::path& path, std::string label);
std::unique_ptr<Workbook> openCsvBuffer(std::string_view bytes, std::string label);

} // namespace cohort
