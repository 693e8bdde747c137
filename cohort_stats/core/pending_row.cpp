// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/pending_row.h"

#include "cohort_stats/core/grid_rules.h"

#include <algorithm>
#include <utility>

namespace cohort {

std::size_t PendingRow::rowCount() const {
    return table_.rowCount() + (isInserting() ? 1 : 0);
}

std::optional<std::size_t> PendingRow::editingRow() const {
    return edit_ ? std::optional<std::size_t>(edit_->row) : std::nullopt;
}

const CohortRow& PendingRow::rowValues(std::size_t row) const {
    if (edit_ && edit_->row == row) {
        return edit_->values;
    }
    return table_.row(row);
}

bool PendingRow::change(std::size_t row, std::size_t field, CohortRow values) {
    if (removing_ == row) {
        return false;
    }
    // An editor closed without a change leaves the row as it is, not in editing.
    if (values == rowValues(row)) {
        return true;
    }
    beginEdit(row) = std::move(values);
    edit_->modified = true;
    edit_->changedFields |= std::uint32_t{1} << field;
    observer_.rowValuesChanged(row);
    return true;
}

CohortRow& PendingRow::beginEdit(std::size_t row) {
    if (!edit_ || edit_->row != row) {
        post();
        edit_ = Edit{row, false, false, 0, table_.row(row)};
        observer_.editMarkChanged(row);
    }
    return edit_->values;
}

std::size_t PendingRow::append() {
    post();
    const std::size_t row = rowCount();
    observer_.rowInsertBegins(row);
    edit_ = Edit{row, true, false, 0, ExcelMemTable::newRecord()};
    observer_.rowInsertEnds();
    return row;
}

void PendingRow::leave(std::size_t row) {
    if (!edit_ || edit_->row != row || removing_ == row) {
        return;
    }
    if (edit_->inserting && !edit_->modified) {
        cancel();
    } else {
        post();
    }
}

void PendingRow::post() {
    if (!edit_ || removing_ == edit_->row) {
        return;
    }
    const Edit edit = std::move(*edit_);
    edit_.reset();
    if (edit.inserting) {
        observer_.rowAppended(table_.post(edit.values));
    } else {
        CohortRow before = std::exchange(table_.row(edit.row), edit.values);
        if (edit.modified) {
            observer_.rowReplaced(edit.row, before);
        }
    }
    unsaved_ = unsaved_ || edit.modified;
    observer_.rowValuesChanged(edit.row);
    observer_.rowPosted(edit.row);
}

void PendingRow::cancel() {
    if (!edit_ || removing_) {
        return;
    }
    const std::size_t row = edit_->row;
    if (edit_->inserting) {
        removeRow(row, [this] { edit_.reset(); });
    } else {
        edit_.reset();
        observer_.rowValuesChanged(row);
    }
}

void PendingRow::deleteRows(std::vector<std::size_t> rows) {
    if (removing_) {
        return;
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // A new row comes after every stored one.
    if (!rows.empty() && edit_ && edit_->inserting && rows.back() == edit_->row) {
        rows.pop_back();
        cancel();
    }
    post();
    std::erase_if(rows, [this](std::size_t row) { return row >= table_.rowCount(); });
    if (rows.empty()) {
        return;
    }
    std::vector<CohortRow> values;
    values.reserve(rows.size());
    for (const std::size_t row : rows) {
        values.push_back(table_.row(row));
    }
    if (rows.size() > kRowsRemovedOneByOne) {
        observer_.resetBegins();
        table_.erase(rows);
        observer_.resetEnds();
    } else {
        for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
            removeRow(*row, [this, index = *row] { table_.erase(index); });
        }
    }
    unsaved_ = true;
    observer_.rowsDeleted(rows, values);
}

void PendingRow::removeRow(std::size_t row, const std::function<void()>& remove) {
    removing_ = row;
    observer_.rowRemovalBegins(row);
    remove();
    observer_.rowRemovalEnds();
    removing_.reset();
}

void PendingRow::columnExit(std::size_t row, std::size_t field) {
    if (!edit_ || edit_->row != row || removing_ == row) {
        return;
    }
    const std::uint32_t fieldBit = std::uint32_t{1} << field;
    const bool changed = (edit_->changedFields & fieldBit) != 0;
    edit_->changedFields &= ~fieldBit;
    if (JvDBGrid1ColExit(edit_->values, fieldDefs().at(field).name, true, changed)) {
        observer_.rowValuesChanged(row);
    }
}

} // namespace cohort
