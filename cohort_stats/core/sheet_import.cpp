// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/sheet_import.h"

#include "cohort_stats/core/heading_search.h"
#include "cohort_stats/core/row_recalc.h"
#include "cohort_stats/core/text_rules.h"
#include "typed_number/typed_number.h"

#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace cohort {

namespace {

constexpr std::size_t kHeadingRows = 50;
constexpr int kMaxBadRows = 3;

// The six value columns and the fields they fill.
struct ValueColumn {
    long ColumnMap::*column;
    std::size_t field;
};

constexpr std::array<ValueColumn, 6> kValueColumns{{
    {&ColumnMap::albCsf, fields::ALB_CSF},
    {&ColumnMap::albSer, fields::ALB_Ser},
    {&ColumnMap::albQ, fields::ALB_Q},
    {&ColumnMap::vexaCsf, fields::VEXA_CSF},
    {&ColumnMap::vexaSer, fields::VEXA_Ser},
    {&ColumnMap::vexaQ, fields::VEXA_Q},
}};

// The rows of a sheet from row 0: first those read ahead for the heading search, then the rest.
class SheetRows {
public:
    explicit SheetRows(RowCursor& cursor) : cursor_(cursor) {
        Row row;
        while (head_.size() < kHeadingRows && cursor_.next(row)) {
            head_.push_back(row);
        }
    }
    const std::vector<Row>& head() const { return head_; }
    // The row at `index`, which must be the one after the previous call; false at the sheet's end.
    bool at(std::size_t index, Row& row) {
        if (index < head_.size()) {
            row = head_[index];
            return true;
        }
        return cursor_.next(row);
    }

private:
    RowCursor& cursor_;
    std::vector<Row> head_;
};

// A value cell as a number: a number cell's value, else its text read as a point-decimal number
// (0 when it is none).
double cellNumber(const Cell& cell) {
    return cell.kind == CellKind::Number ? cell.number : parsePointNumber(cell.text).value_or(0.0);
}

// A symbol cell as a whole number: a number cell's value when it is whole, else its text read as one.
std::int64_t symbolNumber(const Cell& cell) {
    if (cell.kind == CellKind::Number && cell.number == std::trunc(cell.number) &&
        std::fabs(cell.number) < 1e9) {
        return static_cast<std::int64_t>(cell.number);
    }
    return parseWholeNumber(cell.text).value_or(0);
}

// A cell of the "active" column: a Boolean cell, a number 1 or 0, or a text as a spreadsheet writes
// a truth value; nothing for anything else.
std::optional<bool> cellTruth(const Cell& cell) {
    if (cell.kind == CellKind::Number) {
        return cell.number == 1   ? std::optional(true)
               : cell.number == 0 ? std::optional(false)
                                  : std::nullopt;
    }
    return readTruthValue(cell.text);
}

// Fills a new row from the cells of `row` (steps that may throw std::out_of_range when the row is
// shorter than a mapped column).
void fillValues(const ColumnMap& map, const Row& row, CohortRow& record) {
    if (map.symbols > 0) {
        record.setInteger(fields::SYMBOLS, symbolNumber(row.at(static_cast<std::size_t>(map.symbols))));
    }
    if (map.group > 0) {
        record.setText(fields::GROUP, row.at(static_cast<std::size_t>(map.group)).text);
    }
    for (const ValueColumn& value : kValueColumns) {
        const long col = map.*(value.column);
        const double number = col > 0 ? cellNumber(row.at(static_cast<std::size_t>(col))) : 0.0;
        record.setReal(value.field, number);
    }
    // The "active" column the export writes: a deactivated row comes back deactivated. A cell that is
    // no truth value (empty, other text) leaves the row active, as every imported row is.
    if (map.active >= 0 && map.active != map.id) {
        if (const auto active = cellTruth(row.at(static_cast<std::size_t>(map.active)))) {
            record.setBoolean(fields::active, *active);
        }
    }
    if (record.real(fields::SYMBOLSIZE) < 100) {
        record.setInteger(fields::SYMBOLSIZE, 300);
    }
}

// The first value cell of `record` beyond the numbers a cell takes, as a discarded row; nothing when
// every value is within them.
std::optional<DiscardedRow> valueBeyondRange(const ColumnMap& map, const Row& row, const CohortRow& record) {
    for (const ValueColumn& value : kValueColumns) {
        const long col = map.*(value.column);
        if (col > 0 && !(std::fabs(record.real(value.field)) <= kLargestTypedNumber)) {
            return DiscardedRow{row.index + 1,
                                record.text(fields::ID),
                                DiscardReason::BeyondRange,
                                std::string(fieldDefs()[value.field].name),
                                row.at(static_cast<std::size_t>(col)).text,
                                {}};
        }
    }
    return std::nullopt;
}

// In text with decimal commas, the first value cell written like "1.500" (thousands grouped, or a
// decimal point?), as a discarded row; nothing when there is none.
std::optional<DiscardedRow> ambiguousValue(const ColumnMap& map, const Row& row, const CohortRow& record,
                                           char textDecimalSeparator) {
    if (textDecimalSeparator != ',') {
        return std::nullopt;
    }
    for (const ValueColumn& value : kValueColumns) {
        const long col = map.*(value.column);
        if (col <= 0) {
            continue;
        }
        const Cell& cell = row.at(static_cast<std::size_t>(col));
        if (cell.kind != CellKind::Text) {
            continue;
        }
        typed::TypedNumber typed = typed::readTypedNumber(cell.text, typed::DigitGrouping::Point);
        if (typed.kind == typed::Reading::Ambiguous) {
            return DiscardedRow{row.index + 1,
                                record.text(fields::ID),
                                DiscardReason::Ambiguous,
                                std::string(fieldDefs()[value.field].name),
                                cell.text,
                                std::move(typed.hint)};
        }
    }
    return std::nullopt;
}

// The quotient fields and the value columns they are computed from.
struct QuotientSide {
    std::size_t quotient;
    DiscardReason missing;
    std::array<ValueColumn, 3> columns;
};

constexpr std::array<QuotientSide, 2> kQuotientSides{{
    {fields::ALB_Q, DiscardReason::NoAlbuminQuotient, {kValueColumns[0], kValueColumns[1], kValueColumns[2]}},
    {fields::VEXA_Q, DiscardReason::NoVexaQuotient, {kValueColumns[3], kValueColumns[4], kValueColumns[5]}},
}};

// Why Recalc_Row found `record` unusable: a text that is not a number in a value column of the failing
// quotient, else the missing quotient itself.
DiscardedRow unusableRow(const ColumnMap& map, const Row& row, const CohortRow& record) {
    DiscardedRow discarded{row.index + 1, record.text(fields::ID), DiscardReason::RowTooShort, {}, {}, {}};
    for (const QuotientSide& side : kQuotientSides) {
        if (record.real(side.quotient) > 0.01) {
            continue;
        }
        discarded.reason = side.missing;
        for (const ValueColumn& value : side.columns) {
            const long col = map.*(value.column);
            if (col <= 0 || static_cast<std::size_t>(col) >= row.size()) {
                continue;
            }
            const Cell& cell = row.at(static_cast<std::size_t>(col));
            if (cell.kind != CellKind::Number && !cell.empty() && !parsePointNumber(cell.text)) {
                discarded.reason = DiscardReason::NotANumber;
                discarded.field = std::string(fieldDefs()[value.field].name);
                discarded.text = cell.text;
                break;
            }
        }
        break;
    }
    return discarded;
}

// A worksheet's rows, counted for the progress report and ended by the stop flag.
class ControlledCursor : public RowCursor {
public:
    ControlledCursor(RowCursor& rows, const ImportControl& control, std::size_t& rowsRead)
        : rows_(rows), control_(control), rowsRead_(rowsRead) {}

    bool next(Row& row) override {
        if (control_.stop != nullptr && control_.stop->load(std::memory_order_relaxed)) {
            throw ImportStopped();
        }
        if (!rows_.next(row)) {
            return false;
        }
        if (++rowsRead_ % kRowsPerProgress == 0) {
            report();
        }
        return true;
    }

    std::uint64_t bytesRead() const override { return rows_.bytesRead(); }

    void report() const {
        if (control_.progress) {
            control_.progress(ImportProgress{rowsRead_, rows_.bytesRead()});
        }
    }

private:
    RowCursor& rows_;
    const ImportControl& control_;
    std::size_t& rowsRead_;
};

void countDiscarded(SheetImportResult& result, DiscardedRow row) {
    ++result.rowsDiscarded;
    if (result.firstDiscarded.size() < kDiscardedRowsKept) {
        result.firstDiscarded.push_back(std::move(row));
    }
}

} // namespace

SheetImportResult importSheet(RowCursor& rows, ExcelMemTable& table, std::string sheetName,
                              char textDecimalSeparator) {
    SheetImportResult result;
    result.sheet = std::move(sheetName);
    SheetRows sheet(rows);
    const ColumnMap map = findHeadings(sheet.head());
    if (!map.importable()) {
        return result;
    }
    result.recognised = true;
    for (std::size_t above = 0; above < static_cast<std::size_t>(map.headingRow); ++above) {
        if (!sheet.head()[above].empty()) {
            result.rowsAboveHeading.push_back(sheet.head()[above].index + 1);
        }
    }
    table.open();
    const auto idCol = static_cast<std::size_t>(map.id);
    int badRows = 0;
    Row row;
    for (std::size_t index = static_cast<std::size_t>(map.headingRow) + 1;
         badRows <= kMaxBadRows && sheet.at(index, row); ++index) {
        if (row.empty()) {
            ++badRows;
            continue;
        }
        if (idCol >= row.size()) {
            break;
        }
        const std::string& id = row.at(idCol).text;
        if (id.empty()) {
            ++badRows;
            continue;
        }
        badRows = 0;
        CohortRow record = ExcelMemTable::newRecord();
        record.setBoolean(fields::active, true);
        record.setInteger(fields::SYMBOLS, 1);
        record.setText(fields::ID, id);
        try {
            fillValues(map, row, record);
        } catch (const std::out_of_range&) {
            countDiscarded(result,
                           {row.index + 1, record.text(fields::ID), DiscardReason::RowTooShort, {}, {}, {}});
            ++badRows;
            continue;
        }
        if (auto ambiguous = ambiguousValue(map, row, record, textDecimalSeparator)) {
            countDiscarded(result, std::move(*ambiguous));
        } else if (auto beyond = valueBeyondRange(map, row, record)) {
            countDiscarded(result, std::move(*beyond));
        } else if (Recalc_Row(record)) {
            table.post(std::move(record));
            ++result.rowsImported;
        } else {
            countDiscarded(result, unusableRow(map, row, record));
        }
    }
    return result;
}

std::vector<SheetImportResult> importWorkbook(const Workbook& workbook, ExcelMemTable& table,
                                              const ImportControl& control) {
    std::vector<SheetImportResult> results;
    std::size_t rowsRead = 0;
    for (std::size_t sheet = 0; sheet < workbook.sheetCount(); ++sheet) {
        auto rows = workbook.rows(sheet);
        ControlledCursor cursor(*rows, control, rowsRead);
        results.push_back(
            importSheet(cursor, table, workbook.sheetNames()[sheet], workbook.textDecimalSeparator()));
        results.back().textDecimalSeparator = workbook.textDecimalSeparator();
        results.back().textNote = workbook.textNote();
        cursor.report();
    }
    return results;
}

} // namespace cohort
