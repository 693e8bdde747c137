// SPDX-License-Identifier: GPL-3.0-or-later
// The cohort table ExcelMemTable: an in-memory list of rows with the 28 fields, a current row,
// the auto-increment "Nr." and the activation of a list of selected rows.
#pragma once

#include "cohort_stats/core/cohort_row.h"
#include "cohort_stats/core/row_store.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace cohort {

class ExcelMemTable {
public:
    // Closed and empty at first.
    ExcelMemTable() = default;

    bool isOpen() const { return open_; }
    // Opening keeps the rows the table holds; closing empties it and restarts "Nr." at 1.
    void open() { open_ = true; }
    void close();

    std::size_t rowCount() const { return rows_.size(); }
    bool isEmpty() const { return rows_.empty(); }
    const CohortRow& row(std::size_t index) const { return rows_.at(index); }
    CohortRow& row(std::size_t index) { return rows_.at(index); }
    const RowStore& rows() const { return rows_; }
    // A number that changes whenever rows leave the table (erase, close) and that no other state of
    // any table has had: whoever keeps something per row index reads every row again once it changes.
    std::uint64_t layoutStamp() const { return layoutStamp_; }

    // The row that a new row of the grid or of an import starts from ("active" false, the rest empty);
    // it belongs to the table only once posted.
    static CohortRow newRecord() { return CohortRow(); }
    // Appends `row` (opening the table), gives it the next "Nr." and makes it the current row.
    // Returns its index.
    std::size_t post(CohortRow row);
    // Deletes the row at `index`; the current row stays at the same position (or the new last row).
    void erase(std::size_t index);
    // Deletes the rows at `indices` (ascending, no repeats); the current row stays at the same position
    // (or the new last row).
    void erase(std::span<const std::size_t> indices);
    // Puts a row that was deleted back at `index`, keeping its "Nr."; the next "Nr." given stays above it.
    void restore(std::size_t index, CohortRow row);

    // The current row: an index below rowCount(), or nothing while the table is empty.
    std::optional<std::size_t> current() const;
    // Moves to `index` (kept within the rows).
    void moveTo(std::size_t index);
    void first() { moveTo(0); }

    // "Activate selected" (active = true) and "Deactivate selected" (active = false): for each row of
    // `selected`, in the order given, set "active" where it differs; then move to the first selected
    // row. With nothing selected, nothing changes and the current row stays. Indices outside the table
    // are ignored. Returns the number of rows changed.
    std::size_t setActive(std::span<const std::size_t> selected, bool active);

private:
    RowStore rows_;
    std::size_t current_ = 0;
    std::int64_t nextNr_ = 1;
    bool open_ = false;
    std::uint64_t layoutStamp_ = newLayoutStamp();

    static std::uint64_t newLayoutStamp();
};

} // namespace cohort
