// SPDX-License-Identifier: GPL-3.0-or-later
// The cohort table as the grid sees it: one column per field less "Nr.", one row per table row, and
// the row being edited or inserted (kept by cohort::PendingRow) after them. The model translates the
// table and its pending row into texts, check states and the signals of an item model.
#pragma once

#include "cohort_stats/core/excel_mem_table.h"
#include "cohort_stats/core/pending_row.h"

#include <QAbstractTableModel>
#include <QLocale>
#include <QUndoStack>

#include <functional>
#include <optional>
#include <span>
#include <vector>

class CohortModel : public QAbstractTableModel, private cohort::PendingRow::Observer {
    Q_OBJECT
public:
    explicit CohortModel(cohort::ExcelMemTable& table, QObject* parent = nullptr);

    // Grid column of a field and the reverse: the column index is the field index minus 1.
    static int columnOf(std::size_t field) { return static_cast<int>(field) - 1; }
    static std::size_t fieldOf(int column) { return static_cast<std::size_t>(column) + 1; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Edits start the row's editing. A number field takes a point or a comma as decimal separator,
    // whatever the locale; a text that is not a number is refused and reported by inputRefused().
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // The pending row (cohort::PendingRow), its rows given as rows of the model.
    std::optional<int> editingRow() const;
    // Whether the row being edited or inserted is `row`.
    bool isEditing(int row) const { return editingRow() == row; }
    const cohort::CohortRow& rowValues(int row) const;
    int appendRow();
    void leaveRow(int row);
    void post();
    void cancel();
    void deleteRow(int row);
    // Deletes the table rows `rows` (any order); a row being inserted among them is dropped.
    void deleteRows(const std::vector<std::size_t>& rows);
    // Appends `rows` as new stored rows (each given the next "Nr."), as one step to undo.
    void appendRows(std::vector<cohort::CohortRow> rows);
    // Sets "active" of the table rows `rows` as the table's setActive() does, as one step to undo.
    // Answers the number of rows changed.
    std::size_t setActive(std::span<const std::size_t> rows, bool active);
    // The grid rule for leaving a column of `row`; it acts only on the row being edited.
    void columnExit(int row, int column);

    // The row marked by the row indicator; moves the table's current row along.
    void setCurrentRow(int row);
    // Shows the table afresh after it was changed outside the grid (load, activation); edits are dropped.
    void reload();
    // Drops the edits and makes `change` to the table (emptying it, say) while the views know that
    // the model is being reset.
    void resetWith(const std::function<void()>& change);

    // The steps to undo and redo: edits posted, rows inserted, pasted or deleted, (de)activation. A load
    // forgets them.
    QUndoStack& undoStack() { return undo_; }

    // Changes of stored rows made by undo and redo, told to the views and to tableChanged().
    // `row` takes `values`.
    void storeRow(std::size_t row, const cohort::CohortRow& values);
    // `values` go in at `rows` (ascending, positions in the table after the insertion), keeping their "Nr.".
    void insertStoredRows(const std::vector<std::size_t>& rows, const std::vector<cohort::CohortRow>& values);
    // The rows `rows` (ascending) go.
    void removeStoredRows(const std::vector<std::size_t>& rows);
    // Row `rows[i]` takes "active" `states[i]`.
    void storeActive(const std::vector<std::size_t>& rows, const std::vector<bool>& states);

    // Whether the table holds changes not yet saved (cohort::PendingRow), and telling it so.
    bool hasUnsavedChanges() const { return pending_.hasUnsavedChanges(); }
    void markSaved() { pending_.markSaved(); }
    void markChanged() { pending_.markChanged(); }

signals:
    // A text typed into the number field of `column` was not a number and was not taken.
    void inputRefused(int column, const QString& text);
    // The table's stored rows changed: the values of `rows`, or, when rows came or went, their places.
    void tableChanged(const std::vector<std::size_t>& rows);

private:
    void rowInsertBegins(std::size_t row) override;
    void rowInsertEnds() override;
    void rowRemovalBegins(std::size_t row) override;
    void rowRemovalEnds() override;
    void rowValuesChanged(std::size_t row) override;
    void editMarkChanged(std::size_t row) override;
    void rowPosted(std::size_t row) override;
    void rowAppended(std::size_t row) override;
    void rowReplaced(std::size_t row, const cohort::CohortRow& before) override;
    void resetBegins() override { beginResetModel(); }
    void resetEnds() override { endResetModel(); }
    void rowsDeleted(const std::vector<std::size_t>& rows,
                     const std::vector<cohort::CohortRow>& values) override;
    // Stored rows from `first` to `last` changed outside the pending row: the views hear of it.
    void showRowsChanged(std::size_t first, std::size_t last);

    QString displayText(std::size_t field, const cohort::FieldValue& value) const;
    QString editText(const cohort::FieldValue& value) const;

    cohort::ExcelMemTable& table_;
    cohort::PendingRow pending_;
    int currentRow_ = -1;
    QLocale locale_;
    QUndoStack undo_;
};
