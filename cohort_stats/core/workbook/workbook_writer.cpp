// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/workbook/workbook_writer.h"

#include "ascii_text/ascii_case.h"
#include "cohort_stats/core/workbook/writers.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace cohort {

std::uint32_t worksheetRows(WorkbookFormat format) {
    return format == WorkbookFormat::Xlsx ? 1048576 : 65536;
}

const char* formatName(WorkbookFormat format) {
    return format == WorkbookFormat::Xlsx ? "XLSX" : "XLS";
}

std::optional<WorkbookFormat> formatForExtension(const std::filesystem::path& path) {
    const std::string extension = ascii::lowerCase(path.extension().string());
    if (extension == ".xlsx")
        return WorkbookFormat::Xlsx;
    if (extension == ".xls")
        return WorkbookFormat::Xls;
    return std::nullopt;
}

void requireFiniteNumber(double value, std::uint32_t row, std::uint16_t col) {
    if (!std::isfinite(value))
        throw std::logic_error("a number that is not finite was handed over for the cell in row " +
                               std::to_string(row + 1) + ", column " + std::to_string(col + 1) +
                               "; the workbook is not written");
}

std::unique_ptr<WorkbookWriter> createWorkbookWriter(const std::filesystem::path& path,
                                                     WorkbookFormat format) {
    return format == WorkbookFormat::Xlsx ? createXlsxWriter(path) : createXlsWriter(path);
}

} // namespace cohort
