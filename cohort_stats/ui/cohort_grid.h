// SPDX-License-Identifier: GPL-3.0-or-later
// The grid of the cohort table: reports entering and leaving a column and leaving a row to the model
// (where the grid rules run), stores the row when the focus leaves the grid, keeps the selected rows
// in the order they were selected, appends a row after the last one, and deletes the selected rows after
// asking. Appending, deleting, copying and pasting are offered in the grid's context menu too. Tab leaves the
// grid after its last cell, Shift+Tab before its first one, Ctrl+Tab at once. The grid shows the rows through
// a sort and quick filter of its own; every row number it gives or takes is a row of the table. The
// columns up to the ID stay in view when the grid scrolls right (FrozenColumns).
#pragma once

#include <QTableView>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class CohortModel;
class CohortSortFilter;
class FrozenColumns;
class QAction;
class VexaUserDialogs;

class CohortGrid : public QTableView {
    Q_OBJECT
public:
    CohortGrid(CohortModel& model, VexaUserDialogs& dialogs, QWidget* parent = nullptr);
    using QTableView::edit;
    // Scrolls sideways only to cells that are not frozen, and brings them out from under the frozen columns.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

    // The selected rows (of the table) in the order in which they were selected.
    std::vector<std::size_t> selectedRowsInOrder() const;
    // Shows only the rows whose ID or group contains `text`; empty shows all.
    void setQuickFilter(const QString& text);
    // Shows the rows in the order they are stored, as after a load.
    void showStoredOrder();
    // The grid's index of the table's `row` and `column` (invalid when the row is filtered out), and
    // the table row shown in grid row `gridRow`.
    QModelIndex cell(int row, int column) const;
    int tableRow(int gridRow) const;

    // Starts a new row after the last one and makes it the current row.
    void appendRow();
    // Asks ("Delete 4 records?"), then deletes the selected rows, or the current row when none is selected.
    void deleteSelectedRows();
    // Puts the selected rows (or the current cell) on the clipboard as tab-separated text with headings.
    void copySelection();
    // Appends the tab-separated rows of the clipboard as new rows; rows refused are listed in a message.
    void paste();
    // Focus left the grid: an open editor gives its text to the row, the current column is left and
    // the row being edited is stored.
    void leaveGrid();
    // The width that shows every column not hidden, with the row indicator and the scroll bar.
    int shownColumnsWidth() const;
    // Hides the columns of the reserved fields.
    void hideReservedColumns();
    // Makes the table's `row` the current row, keeping the current column.
    void moveToRow(int row);
    // Widens the number columns shown so that no value of the rows in view is cut.
    void fitNumberColumns();
    // The rows shown and the rows of the table.
    int shownRows() const;

signals:
    // What an action of the grid did, for the status bar ("4 rows deleted").
    void reported(const QString& text);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    // The cells of the frozen columns are edited where they are seen.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void updateGeometries() override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;

private:
    void forgetSelectionOrder();
    // Whether `index` is the last cell (forward) or the first one that Tab reaches.
    bool atEnd(const QModelIndex& index, bool forward) const;
    // Moves the focus to the next (or previous) control of the window, out of the grid.
    void leaveByKeyboard(bool forward);
    // The fields of the columns shown, in the order shown.
    std::vector<std::size_t> shownFields() const;
    void fitColumnText(int column, const QString& text);
    void moveToGridRow(int gridRow);
    // An editor of a frozen column was left with Tab or Backtab: the next or previous cell is edited.
    void editNextCell(QAbstractItemDelegate::EndEditHint hint);
    // The sorted column's heading also holds the sort arrow: that column is wider while it is sorted,
    // so its title is not squeezed.
    void makeRoomForSortArrow(int column);
    int sortArrowRoom() const;

    CohortModel& model_;
    CohortSortFilter* sortFilter_ = nullptr;
    FrozenColumns* frozen_ = nullptr;
    VexaUserDialogs& dialogs_;
    // Per selected table row, when it was selected (a rising count).
    std::unordered_map<int, std::uint64_t> selectedSince_;
    std::uint64_t selections_ = 0;
    QAction* appendAction_ = nullptr;
    QAction* deleteAction_ = nullptr;
    QAction* copyAction_ = nullptr;
    QAction* pasteAction_ = nullptr;
    bool pasting_ = false;     // a paste is being read (the event loop runs meanwhile)
    int widenedForArrow_ = -1; // the column that holds the sort arrow's room, or -1
};
