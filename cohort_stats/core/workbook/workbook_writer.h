// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a workbook cell by cell: XLSX or XLS (Excel 97-2003), chosen by the caller.
// The file appears only when save() succeeds: it is written to a temporary name in
// the target folder and renamed; on failure, or when the writer is dropped unsaved,
// the temporary file is removed.
#pragma once

#include "cohort_stats/core/workbook/workbook.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

namespace cohort {

enum class WorkbookFormat { Xlsx, Xls };

// The rows one worksheet of the format holds: 1 048 576 in XLSX, 65 536 in XLS.
std::uint32_t worksheetRows(WorkbookFormat format);
// The format's name for messages: "XLSX", "XLS".
const char* formatName(WorkbookFormat format);

// The format named by the file's extension (".xlsx", ".xls", any letter case), or nothing.
std::optional<WorkbookFormat> formatForExtension(const std::filesystem::path& path);

// Cells are written sheet by sheet and, within a sheet, row by row in ascending row
// order (any column order within a row). Rows and columns count from 0. Every call
// throws WorkbookError naming the file when it cannot be done (a folder that cannot be
// written, a sheet name that is not allowed, a cell beyond the format's limits).
class WorkbookWriter {
public:
    virtual ~WorkbookWriter() = default;

    // Starts a new worksheet; the following cells go into it.
    virtual void addSheet(std::string_view name) = 0;

    virtual void writeText(std::uint32_t row, std::uint16_t col, std::string_view text) = 0;
    // A number cell shown with `decimals` decimal places (0 to 15), or in the general
    // format when decimals < 0. The stored value keeps full precision.
    virtual void writeNumber(std::uint32_t row, std::uint16_t col, double value, int decimals = -1) = 0;
    virtual void writeBoolean(std::uint32_t row, std::uint16_t col, bool value) = 0;
    // A formula ("1000*C2/D2", without "=") with its cached result. A format that
    // cannot carry the formula stores the cached number instead.
    virtual void writeFormula(std::uint32_t row, std::uint16_t col, std::string_view formula,
                              double cachedValue) = 0;

    // Writes the file; throws WorkbookError naming the file on any failure, leaving
    // no file behind (an existing file of that name stays as it was).
    virtual void save() = 0;

    // Texts (and sheet names) that held characters the format cannot keep (in XLSX those XML 1.0
    // does not allow: NUL and the other C0 controls but tab, line feed and carriage return,
    // U+FFFE, U+FFFF): each was written with U+FFFD in their place. XLS keeps every character.
    virtual std::size_t textsWithCharactersReplaced() const { return 0; }
};

// Every writer calls this for each number it is handed: a number that is not finite has no cell
// form, and the table never holds one, so meeting one is a defect of the caller. It throws
// std::logic_error naming the cell (rows and columns from 1), and the file is not written.
void requireFiniteNumber(double value, std::uint32_t row, std::uint16_t col);

// A writer for `path` in `format`. Nothing appears under the target's name before save().
std::unique_ptr<WorkbookWriter> createWorkbookWriter(const std::filesystem::path& path,
                                                     WorkbookFormat format);

} // namespace cohort
