// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a workbook: its worksheets in order, each read row by row through a cursor.
// openWorkbook() picks the reader by the content (XLSX, ODS, XLS, CSV), not by the name.
#pragma once

#include "cohort_stats/core/workbook/cell.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cohort {

// Any failure to read or write a workbook; the message names the file and the reason.
class WorkbookError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Yields a worksheet's rows in order, one at a time, from row 0 to the last row
// that holds a filled cell; rows without filled cells in between come as empty rows.
// Only one row is held in memory, so sheets of 1 048 576 rows stream.
class RowCursor {
public:
    virtual ~RowCursor() = default;
    // Fills row with the next row and answers true, or answers false at the end.
    // Throws WorkbookError when the sheet turns out to be damaged.
    virtual bool next(Row& row) = 0;
    // The bytes of the sheet's part (its XML, or the CSV text) read so far; 0 for a format whose
    // sheets are read whole when the workbook is opened (XLS).
    virtual std::uint64_t bytesRead() const { return 0; }
};

class Workbook {
public:
    virtual ~Workbook() = default;

    // The worksheet names in workbook order.
    const std::vector<std::string>& sheetNames() const { return sheetNames_; }
    std::size_t sheetCount() const { return sheetNames_.size(); }

    // A fresh cursor at the first row of sheet `sheet` (0-based); several may be open. A cursor
    // shares what it reads, so it stays usable after the workbook is destroyed.
    virtual std::unique_ptr<RowCursor> rows(std::size_t sheet) const = 0;

    // The name the workbook was opened under (file name, or the name given to a buffer).
    const std::string& name() const { return name_; }

    // For text (CSV), the decimal separator of its number fields: ',' when the fields are separated
    // by semicolons, else '.'. 0 for a spreadsheet, whose number cells hold no text.
    char textDecimalSeparator() const { return textDecimalSeparator_; }

    // For text (CSV), how it was read, for the import report: its encoding and the records read
    // ("Windows-1252, 12 records"), and a warning where a quoted field runs to the end of the file.
    // Empty for a spreadsheet.
    const std::string& textNote() const { return textNote_; }

protected:
    Workbook(std::string name, std::vector<std::string> sheetNames, char textDecimalSeparator = 0)
        : name_(std::move(name)), sheetNames_(std::move(sheetNames)),
          textDecimalSeparator_(textDecimalSeparator) {}

    void setTextNote(std::string note) { textNote_ = std::move(note); }

private:
    std::string name_;
    std::vector<std::string> sheetNames_;
    char textDecimalSeparator_;
    std::string textNote_;
};

// Opens a workbook file: XLSX or ODS (ZIP container), XLS (compound file), or CSV text.
// Throws WorkbookError naming the file when it cannot be read or is none of these.
std::unique_ptr<Workbook> openWorkbook(const std::filesystem::path& path);

// The same for a workbook held in memory (a built-in resource); `name` is used in
// messages and as the sheet name of CSV text. The bytes are copied.
std::unique_ptr<Workbook> openWorkbook(std::string_view bytes, std::string_view name);

} // namespace cohort
