// The grid of the cohort table: reports entering and leaving a column and leaving a row to the model
// (where the grid rules run), stores the row when the focus leaves the grid, keeps the selected rows
// in the order they were selected, appends a row after the last one, and deletes a row after asking.
// Appending and deleting are offered in the grid's context menu too.
#pragma once

#include <QTableView>

#include <cstddef>
#include <vector>

class CohortModel;
class QAction;
class UserDialogs;

class CohortGrid : public QTableView {
    Q_OBJECT
public:
    CohortGrid(CohortModel& model, UserDialogs& dialogs, QWidget* parent = nullptr);

    // The selected rows in the order in which they were selected.
    std::vector<std::size_t> selectedRowsInOrder() const;

    // Starts a new row after the last one and makes it the current row.
    void appendRow();
    // Asks, then deletes the current row.
    void deleteCurrentRow();
    // Focus left the grid: an open editor gives its text to the row, the current column is left and
    // the row being edited is stored.
    void leaveGrid();
    // Hides the columns of the reserved fields.
    void hideReservedColumns();
    // Makes `row` the current row, keeping the current column.
    void moveToRow(int row);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void forgetSelectionOrder();

    CohortModel& model_;
    UserDialogs& dialogs_;
    std::vector<int> selectionOrder_;
    QAction* appendAction_ = nullptr;
    QAction* deleteAction_ = nullptr;
};
