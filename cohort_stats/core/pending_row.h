// SPDX-License-Identifier: GPL-3.0-or-later
// The row of the cohort grid being edited or inserted: held apart from the cohort table until it is
// posted, as a data grid does, together with whether the table holds changes not yet saved. Every
// change is told to an observer (the grid's model) in the order it happens.
#pragma once

#include "cohort_stats/core/excel_mem_table.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace cohort {

class PendingRow {
public:
    // Hears of every change. A row being inserted or removed is announced before and after; while
    // the views hear of a removal they move their cursor off the row, and what they do on leaving it
    // (posting, cancelling, the column rules) leaves it alone.
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void rowInsertBegins(std::size_t row) = 0;
        virtual void rowInsertEnds() = 0;
        virtual void rowRemovalBegins(std::size_t row) = 0;
        virtual void rowRemovalEnds() = 0;
        // The values shown in `row` changed, or whether it is being edited.
        virtual void rowValuesChanged(std::size_t row) = 0;
        // `row` began to be edited; its values are as they were.
        virtual void editMarkChanged(std::size_t row) = 0;
        // The values of `row` were stored in the table (an edited or inserted row was posted).
        virtual void rowPosted(std::size_t row) = 0;
        // The row being inserted was stored as `row`.
        virtual void rowAppended(std::size_t /*row*/) {}
        // A stored row took the values being edited; `before` are the values it had.
        virtual void rowReplaced(std::size_t /*row*/, const CohortRow& /*before*/) {}
        // Many rows go at once: the views are reset around the change instead of hearing of each row.
        virtual void resetBegins() {}
        virtual void resetEnds() {}
        // The rows `rows` (ascending, as they were numbered before) were deleted; `values` are theirs.
        virtual void rowsDeleted(const std::vector<std::size_t>& /*rows*/,
                                 const std::vector<CohortRow>& /*values*/) {}
    };

    // More rows than this deleted at once reset the views instead of telling them of each row.
    static constexpr std::size_t kRowsRemovedOneByOne = 64;

    PendingRow(ExcelMemTable& table, Observer& observer) : table_(table), observer_(observer) {}

    // The rows shown: those of the table, then the row being inserted.
    std::size_t rowCount() const;
    // The row being edited or inserted, if any.
    std::optional<std::size_t> editingRow() const;
    // Whether the row being edited is a new one, not yet in the table.
    bool isInserting() const { return edit_ && edit_->inserting; }
    // The values shown in `row`: those being edited, or the stored ones.
    const CohortRow& rowValues(std::size_t row) const;
    // Whether `row` is being removed (the views are hearing of it).
    bool isBeingRemoved(std::size_t row) const { return removing_ == row; }

    // `row` takes `values`, in which `field` was changed: its editing starts (posting another row
    // being edited first). Values equal to those shown leave the row as it is, not in editing.
    // Answers false, changing nothing, while `row` is being removed.
    bool change(std::size_t row, std::size_t field, CohortRow values);
    // Starts inserting a new row after the last one ("active" false, the rest empty) and answers its
    // index; a row being edited is posted first.
    std::size_t append();
    // Leaving `row`: posts it when it is being edited, or drops it when it was inserted and never
    // changed (a grid cancels an untouched new row on leaving).
    void leave(std::size_t row);
    // Stores the row being edited or inserted in the table.
    void post();
    // Drops the edits of the row being edited, and the row itself when it was being inserted.
    void cancel();
    // Deletes `row` from the table (or drops it when it is being inserted); a row being edited is
    // posted first.
    void deleteRow(std::size_t row) { deleteRows({row}); }
    // Deletes the rows `rows` (any order) as deleteRow() does; a row being inserted among them is dropped.
    void deleteRows(std::vector<std::size_t> rows);
    // Leaving the column of `field` in `row`: the grid rule for the row being edited (nothing for
    // any other row). What the rule computes is no change of the person's: a new row only tabbed
    // through stays untouched and is dropped on leaving.
    void columnExit(std::size_t row, std::size_t field);
    // Drops the row being edited or inserted without telling the observer (the views are reset).
    void discard() { edit_.reset(); }

    // Whether rows were typed, changed or deleted (in the grid or by activation) since the table was
    // last loaded or saved; a row being edited counts when it holds a change.
    bool hasUnsavedChanges() const { return unsaved_ || (edit_ && edit_->modified); }
    // The table as it is now was loaded or saved.
    void markSaved() { unsaved_ = false; }
    // The table was changed outside the grid (activation).
    void markChanged() { unsaved_ = true; }

private:
    struct Edit {
        std::size_t row = 0;
        bool inserting = false;
        bool modified = false;
        std::uint32_t changedFields = 0; // bit i: field i changed since its column was entered
        CohortRow values;
    };

    CohortRow& beginEdit(std::size_t row);
    // Removes `row` from the views around `remove`, which takes it out of the table or the edit.
    void removeRow(std::size_t row, const std::function<void()>& remove);

    ExcelMemTable& table_;
    Observer& observer_;
    std::optional<Edit> edit_;
    std::optional<std::size_t> removing_;
    bool unsaved_ = false;
};

} // namespace cohort
