#include "cohort_grid.h"

#include "cohort_model.h"
#include "field_schema.h"
#include "symbol_delegate.h"
#include "user_dialogs.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>

namespace {

// Rows are at least this high, more when the font needs it.
constexpr int kRowHeight = 17;

} // namespace

CohortGrid::CohortGrid(CohortModel& model, UserDialogs& dialogs, QWidget* parent)
    : QTableView(parent), model_(model), dialogs_(dialogs) {
    setObjectName("JvDBGrid1");
    setModel(&model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(true);
    setItemDelegateForColumn(CohortModel::columnOf(cohort::fieldIndex("SYMBOLS")), new SymbolDelegate(this));
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(std::max(kRowHeight, fontMetrics().height() + 4));
    verticalHeader()->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("MM")));
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // Columns as wide as their titles; text columns show about a dozen characters.
    for (int column = 0; column < model.columnCount(); ++column) {
        const QString title = model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        const bool text =
            cohort::fieldDefs().at(CohortModel::fieldOf(column)).type == cohort::FieldType::Text;
        const int minimum = fontMetrics().horizontalAdvance(QLatin1Char('0')) * (text ? 12 : 6);
        setColumnWidth(column, std::max(minimum, fontMetrics().horizontalAdvance(title) + 16));
    }
    // The keys stay with keyPressEvent; the menu names them.
    appendAction_ = new QAction(tr("Insert record\tInsert"), this);
    appendAction_->setObjectName("InsertRecordAction");
    connect(appendAction_, &QAction::triggered, this, &CohortGrid::appendRow);
    deleteAction_ = new QAction(tr("Delete record...\tCtrl+Del"), this);
    deleteAction_->setObjectName("DeleteRecordAction");
    connect(deleteAction_, &QAction::triggered, this, &CohortGrid::deleteCurrentRow);
    addActions({appendAction_, deleteAction_});
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(&model, &QAbstractItemModel::modelReset, this, &CohortGrid::forgetSelectionOrder);
    connect(&model, &QAbstractItemModel::rowsRemoved, this, &CohortGrid::forgetSelectionOrder);
}

void CohortGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // The base class first writes an open editor's text into the row being left.
    QTableView::currentChanged(current, previous);
    const bool columnLeft = previous.isValid() && previous.column() != current.column();
    const bool rowLeft = previous.isValid() && previous.row() != current.row();
    if (columnLeft || rowLeft) {
        model_.columnExit(previous.row(), previous.column());
    }
    if (rowLeft) {
        model_.leaveRow(previous.row());
    }
    model_.setCurrentRow(current.isValid() ? current.row() : -1);
}

void CohortGrid::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QTableView::selectionChanged(selected, deselected);
    for (const QItemSelectionRange& range : deselected) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            if (!selectionModel()->isRowSelected(row, {})) {
                std::erase(selectionOrder_, row);
            }
        }
    }
    for (const QItemSelectionRange& range : selected) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            if (std::find(selectionOrder_.begin(), selectionOrder_.end(), row) == selectionOrder_.end()) {
                selectionOrder_.push_back(row);
            }
        }
    }
}

std::vector<std::size_t> CohortGrid::selectedRowsInOrder() const {
    std::vector<std::size_t> rows;
    for (int row : selectionOrder_) {
        if (selectionModel()->isRowSelected(row, {})) {
            rows.push_back(static_cast<std::size_t>(row));
        }
    }
    return rows;
}

void CohortGrid::forgetSelectionOrder() {
    selectionOrder_.clear();
    if (selectionModel() != nullptr) {
        selectionModel()->clearSelection();
    }
}

void CohortGrid::appendRow() {
    const QModelIndex current = currentIndex();
    leaveGrid();
    const int row = model_.appendRow();
    setCurrentIndex(model_.index(row, current.isValid() ? current.column() : 0));
}

void CohortGrid::deleteCurrentRow() {
    const QModelIndex current = currentIndex();
    if (current.isValid() && dialogs_.confirm(this, tr("Delete record?"))) {
        model_.deleteRow(current.row());
        moveToRow(std::min(current.row(), model_.rowCount() - 1));
    }
}

void CohortGrid::leaveGrid() {
    const QModelIndex current = currentIndex();
    // Text typed into an open editor belongs to the row, also when the window closes without the
    // focus moving.
    if (QWidget* editor = indexWidget(current); editor != nullptr && state() == EditingState) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    if (current.isValid()) {
        model_.columnExit(current.row(), current.column());
        model_.leaveRow(current.row());
    }
}

void CohortGrid::hideReservedColumns() {
    for (int column = 0; column < model_.columnCount(); ++column) {
        setColumnHidden(column, CohortModel::fieldOf(column) >= cohort::kFirstHiddenField);
    }
}

void CohortGrid::moveToRow(int row) {
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    if (row >= 0 && row < model_.rowCount()) {
        // Moving the cursor keeps the selected rows, as in a data grid.
        selectionModel()->setCurrentIndex(model_.index(row, column), QItemSelectionModel::NoUpdate);
    }
}

void CohortGrid::keyPressEvent(QKeyEvent* event) {
    const bool lastRow = currentIndex().row() == model_.rowCount() - 1;
    if (state() != EditingState) {
        if ((event->key() == Qt::Key_Down && lastRow) || event->key() == Qt::Key_Insert) {
            appendRow();
            return;
        }
        if (event->key() == Qt::Key_Delete && event->modifiers().testFlag(Qt::ControlModifier)) {
            deleteCurrentRow();
            return;
        }
        if (event->key() == Qt::Key_Escape && model_.editingRow()) {
            const int row = currentIndex().row();
            model_.cancel();
            moveToRow(std::min(row, model_.rowCount() - 1));
            return;
        }
    }
    QTableView::keyPressEvent(event);
}
