// SPDX-License-Identifier: GPL-3.0-or-later
// Importing worksheets into the cohort table: the heading search, the decision to import the sheet,
// and the row loop with its bad-row counter, each appended row completed and judged by Recalc_Row.
#pragma once

#include "cohort_stats/core/excel_mem_table.h"
#include "cohort_stats/core/workbook/workbook.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace cohort {

// Why a row with an identification was not stored.
enum class DiscardReason {
    RowTooShort,       // the row ends before a column found by the heading search
    NotANumber,        // a value cell of the failing quotient holds text that is not a number
    Ambiguous,         // in text with decimal commas, a value "1.500": 1500 or 1.5?
    BeyondRange,       // a value cell holds a number beyond kLargestTypedNumber, as no cell of the grid takes
    NoAlbuminQuotient, // "ALB (Q)" is not above 0.01 (values missing or 0)
    NoVexaQuotient,    // "VEXA (Q)" is not above 0.01 (values missing or 0)
};

struct DiscardedRow {
    std::size_t sheetRow = 0; // as the spreadsheet numbers it, from 1
    std::string id;
    DiscardReason reason = DiscardReason::RowTooShort;
    std::string field;     // NotANumber, BeyondRange, Ambiguous: the field of the cell
    std::string text;      // NotANumber, BeyondRange, Ambiguous: the cell's text
    std::string hint = {}; // Ambiguous: how to write it unambiguously ("write 1500 or 1,5")
};

// The first discarded rows of a sheet that are kept for the report.
inline constexpr std::size_t kDiscardedRowsKept = 10;

struct SheetImportResult {
    std::string sheet;                        // the worksheet's name
    bool recognised = false;                  // the headings were found and the sheet was read
    std::size_t rowsImported = 0;             // rows stored in the table
    std::size_t rowsDiscarded = 0;            // rows appended and then discarded (unusable or unreadable)
    std::vector<DiscardedRow> firstDiscarded; // the first kDiscardedRowsKept of them
    // The rows above the heading row that hold a cell, as the spreadsheet numbers them (from 1): they
    // are not read, and a heading row found further down than meant leaves them out.
    std::vector<std::size_t> rowsAboveHeading;
    // For text (CSV), the decimal separator its numbers were read with (Workbook::textDecimalSeparator);
    // 0 for a spreadsheet.
    char textDecimalSeparator = 0;
    // For text (CSV), how it was read (Workbook::textNote): "Windows-1252, 12 records"; else empty.
    std::string textNote;
};

// Imports one worksheet read through `rows`, appending to `table` (which is opened and keeps the
// rows it holds). Rows after the heading row are read until the sheet ends, four consecutive rows
// come without an identification, or a row ends before the identification column. Each row with an
// identification becomes an active row ("SYMBOLS" 1 unless its column says otherwise, "SYMBOLSIZE"
// 300); cells of columns found at position 0 other than the identification are never read; values
// are read with a point (other text gives 0). A row with a value beyond kLargestTypedNumber is
// discarded, so every quotient stays finite; else the row is stored when Recalc_Row finds it usable.
// A damaged sheet throws WorkbookError from the cursor; rows stored before stay.
// In text whose numbers have decimal commas (`textDecimalSeparator` ','), a value written "1.500" may
// group thousands or be a decimal point: such a row is discarded as Ambiguous.
SheetImportResult importSheet(RowCursor& rows, ExcelMemTable& table, std::string sheetName = {},
                              char textDecimalSeparator = 0);

// How far an import has come: the rows read from the workbook so far (all sheets, from row 0, heading
// rows and skipped rows too) and the bytes of the current sheet's part read (RowCursor::bytesRead).
struct ImportProgress {
    std::size_t rowsRead = 0;
    std::uint64_t bytesRead = 0;
};

// What an import reports on the way and what stops it. Both may be left empty. The callback runs on
// the importing thread every kRowsPerProgress rows and at the end of each sheet; `stop` may be set
// from any thread and is looked at before every row.
struct ImportControl {
    std::function<void(const ImportProgress&)> progress;
    const std::atomic<bool>* stop = nullptr;
};

inline constexpr std::size_t kRowsPerProgress = 1024;

// Thrown by an import that was stopped through ImportControl::stop. Rows stored before stay in the
// table: a caller that must keep nothing of a stopped import imports into a table of its own.
class ImportStopped : public std::runtime_error {
public:
    ImportStopped() : std::runtime_error("the import was stopped") {}
};

// Imports every worksheet of `workbook` in order (sheets without the headings are skipped).
std::vector<SheetImportResult> importWorkbook(const Workbook& workbook, ExcelMemTable& table,
                                              const ImportControl& control = {});

} // namespace cohort
