// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/ui/cohort_grid.h"

#include "cohort_stats/core/field_schema.h"
#include "cohort_stats/core/pasted_rows.h"
#include "cohort_stats/ui/cohort_model.h"
#include "cohort_stats/ui/cohort_sort_filter.h"
#include "cohort_stats/ui/frozen_columns.h"
#include "cohort_stats/ui/locale_grouping.h"
#include "cohort_stats/ui/paste_progress.h"
#include "cohort_stats/ui/symbol_delegate.h"
#include "cohort_stats/ui/vexa_user_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace {

// Rows are at least this high, more when the font needs it.
constexpr int kRowHeight = 17;

// Pixels beside a column's title: its margins. The sorted column gets the sort arrow's room too.
constexpr int kTitlePadding = 12;

// What a column shows at least: an ID of twelve characters, a group's name of five, or a number such as
// "88,166".
QString shownAtLeast(std::size_t field) {
    switch (field) {
    case cohort::fields::ID:
        return QString(12, QLatin1Char('0'));
    case cohort::fields::GROUP:
        return QString(5, QLatin1Char('0'));
    default:
        return QStringLiteral("00,000");
    }
}

// The width of `title` written on two lines broken at the best blank (one line when it has none).
int twoLineWidth(const QFontMetrics& metrics, const QString& title) {
    const QStringList words = title.split(QLatin1Char(' '));
    int best = metrics.horizontalAdvance(title);
    for (qsizetype split = 1; split < words.size(); ++split) {
        const QString first = words.mid(0, split).join(QLatin1Char(' '));
        const QString second = words.mid(split).join(QLatin1Char(' '));
        best = std::min(best, std::max(metrics.horizontalAdvance(first), metrics.horizontalAdvance(second)));
    }
    return best;
}

} // namespace

CohortGrid::CohortGrid(CohortModel& model, VexaUserDialogs& dialogs, QWidget* parent)
    : QTableView(parent), model_(model), sortFilter_(new CohortSortFilter(model, this)), dialogs_(dialogs) {
    setObjectName("JvDBGrid1");
    setModel(sortFilter_);
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    setSortingEnabled(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(true);
    // By pixels, so that a column scrolled in from the right ends beside the frozen columns.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setItemDelegateForColumn(CohortModel::columnOf(cohort::fieldIndex("SYMBOLS")), new SymbolDelegate(this));
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(std::max(kRowHeight, fontMetrics().height() + 4));
    // Room for the row mark only.
    verticalHeader()->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("MM")));
    verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Titles wrap onto two lines, so a column is as wide as the wider line of its title split in two,
    // or as its shortest content.
    horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    horizontalHeader()->setMinimumHeight(2 * fontMetrics().height() + 8);
    // A cell's text keeps a margin on either side, and the cell gives a pixel to the grid line.
    const int textMargins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 2;
    for (int column = 0; column < model.columnCount(); ++column) {
        const QString title = model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        setColumnWidth(column,
                       std::max(fontMetrics().horizontalAdvance(shownAtLeast(CohortModel::fieldOf(column))) +
                                    textMargins,
                                twoLineWidth(fontMetrics(), title) + kTitlePadding));
    }
    // The keys stay with keyPressEvent; the menu names them.
    appendAction_ = new QAction(tr("Insert record\tInsert"), this);
    appendAction_->setObjectName("InsertRecordAction");
    connect(appendAction_, &QAction::triggered, this, &CohortGrid::appendRow);
    deleteAction_ = new QAction(tr("Delete record...\tCtrl+Del"), this);
    deleteAction_->setObjectName("DeleteRecordAction");
    connect(deleteAction_, &QAction::triggered, this, &CohortGrid::deleteSelectedRows);
    copyAction_ = new QAction(tr("Copy"), this);
    copyAction_->setObjectName("CopyAction");
    copyAction_->setShortcut(QKeySequence::Copy);
    copyAction_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(copyAction_, &QAction::triggered, this, &CohortGrid::copySelection);
    pasteAction_ = new QAction(tr("Paste rows"), this);
    pasteAction_->setObjectName("PasteAction");
    pasteAction_->setShortcut(QKeySequence::Paste);
    pasteAction_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(pasteAction_, &QAction::triggered, this, &CohortGrid::paste);
    addActions({appendAction_, deleteAction_, copyAction_, pasteAction_});
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, &CohortGrid::makeRoomForSortArrow);
    frozen_ = new FrozenColumns(*this, CohortModel::columnOf(cohort::fields::ID));
    connect(frozen_, &FrozenColumns::editingLeftWith, this, &CohortGrid::editNextCell);
    connect(&model, &QAbstractItemModel::modelReset, this, &CohortGrid::forgetSelectionOrder);
    connect(&model, &QAbstractItemModel::rowsRemoved, this, &CohortGrid::forgetSelectionOrder);
}

void CohortGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // An open editor's text goes into the row being left first.
    if (previous.isValid()) {
        frozen_->finishEditing(previous);
    }
    QTableView::currentChanged(current, previous);
    const int previousRow = previous.isValid() ? tableRow(previous.row()) : -1;
    const int currentRow = current.isValid() ? tableRow(current.row()) : -1;
    const bool columnLeft = previous.isValid() && previous.column() != current.column();
    const bool rowLeft = previous.isValid() && previousRow != currentRow;
    if (columnLeft || rowLeft) {
        model_.columnExit(previousRow, previous.column());
    }
    if (rowLeft) {
        model_.leaveRow(previousRow);
    }
    model_.setCurrentRow(currentRow);
}

bool CohortGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (index.isValid() && frozen_->covers(index.column())) {
        return frozen_->editCell(index, trigger, event);
    }
    return QTableView::edit(index, trigger, event);
}

void CohortGrid::editNextCell(QAbstractItemDelegate::EndEditHint hint) {
    const QModelIndex next =
        moveCursor(hint == QAbstractItemDelegate::EditNextItem ? MoveNext : MovePrevious, {});
    if (next.isValid()) {
        setCurrentIndex(next);
        if (next.flags().testFlag(Qt::ItemIsEditable)) {
            edit(next);
        }
    }
}

void CohortGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    QScrollBar* sideways = horizontalScrollBar();
    const int sidewaysBefore = sideways->value();
    QTableView::scrollTo(index, hint);
    if (frozen_->covers(index.column())) {
        sideways->setValue(sidewaysBefore);
    } else if (const int covered = frozen_->coveredWidth() - visualRect(index).left(); covered > 0) {
        sideways->setValue(sideways->value() - covered);
    }
}

void CohortGrid::updateGeometries() {
    QTableView::updateGeometries();
    // Setting the model lays out the grid before the frozen columns exist.
    if (frozen_ != nullptr) {
        frozen_->followGrid();
    }
}

void CohortGrid::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QTableView::selectionChanged(selected, deselected);
    // Row by row: mapping a whole selection of a sorted view to the table takes every cell of it.
    for (const QItemSelectionRange& range : deselected) {
        for (int gridRow = range.top(); gridRow <= range.bottom(); ++gridRow) {
            selectedSince_.erase(tableRow(gridRow));
        }
    }
    for (const QItemSelectionRange& range : selected) {
        for (int gridRow = range.top(); gridRow <= range.bottom(); ++gridRow) {
            selectedSince_.try_emplace(tableRow(gridRow), selections_++);
        }
    }
}

std::vector<std::size_t> CohortGrid::selectedRowsInOrder() const {
    // By the selection's ranges: asking row by row whether it is selected looks at every cell.
    std::vector<std::pair<std::uint64_t, int>> order;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        for (int gridRow = range.top(); gridRow <= range.bottom(); ++gridRow) {
            const int row = tableRow(gridRow);
            const auto since = selectedSince_.find(row);
            order.emplace_back(since == selectedSince_.end() ? selections_ : since->second, row);
        }
    }
    std::sort(order.begin(), order.end());
    order.erase(std::unique(order.begin(), order.end()), order.end());
    std::vector<std::size_t> rows;
    rows.reserve(order.size());
    for (const auto& entry : order) {
        rows.push_back(static_cast<std::size_t>(entry.second));
    }
    return rows;
}

void CohortGrid::forgetSelectionOrder() {
    selectedSince_.clear();
    if (selectionModel() != nullptr) {
        selectionModel()->clearSelection();
    }
}

void CohortGrid::setQuickFilter(const QString& text) {
    leaveGrid();
    const QModelIndex current = currentIndex();
    const int row = current.isValid() ? tableRow(current.row()) : -1;
    forgetSelectionOrder();
    sortFilter_->setQuickFilter(text);
    moveToRow(row);
}

void CohortGrid::showStoredOrder() {
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
}

QModelIndex CohortGrid::cell(int row, int column) const {
    return sortFilter_->mapFromSource(model_.index(row, column));
}

int CohortGrid::tableRow(int gridRow) const {
    return sortFilter_->mapToSource(sortFilter_->index(gridRow, 0)).row();
}

void CohortGrid::appendRow() {
    const QModelIndex current = currentIndex();
    leaveGrid();
    const int row = model_.appendRow();
    setCurrentIndex(cell(row, current.isValid() ? current.column() : 0));
}

void CohortGrid::deleteSelectedRows() {
    const QModelIndex current = currentIndex();
    std::vector<std::size_t> rows = selectedRowsInOrder();
    if (rows.empty() && current.isValid()) {
        rows.push_back(static_cast<std::size_t>(tableRow(current.row())));
    }
    if (rows.empty()) {
        return;
    }
    const QString question =
        rows.size() == 1 ? tr("Delete record?") : tr("Delete %1 records?").arg(rows.size());
    if (!dialogs_.confirm(this, question)) {
        return;
    }
    const int stored = static_cast<int>(model_.rowCount());
    model_.deleteRows(rows);
    const int deleted = stored - model_.rowCount();
    moveToGridRow(std::min(current.row(), sortFilter_->rowCount() - 1));
    emit reported(tr("%n rows deleted", nullptr, deleted));
}

std::vector<std::size_t> CohortGrid::shownFields() const {
    std::vector<std::size_t> fields;
    for (int visual = 0; visual < horizontalHeader()->count(); ++visual) {
        const int column = horizontalHeader()->logicalIndex(visual);
        if (!isColumnHidden(column)) {
            fields.push_back(CohortModel::fieldOf(column));
        }
    }
    return fields;
}

void CohortGrid::copySelection() {
    leaveGrid();
    std::vector<int> gridRows;
    for (const QModelIndex& selected : selectionModel()->selectedRows()) {
        gridRows.push_back(selected.row());
    }
    std::sort(gridRows.begin(), gridRows.end());
    std::vector<const cohort::CohortRow*> rows;
    for (const int gridRow : gridRows) {
        rows.push_back(&model_.rowValues(tableRow(gridRow)));
    }
    std::vector<std::size_t> fields = shownFields();
    const QModelIndex current = currentIndex();
    if (rows.empty() && current.isValid()) {
        rows.push_back(&model_.rowValues(tableRow(current.row())));
        fields = {CohortModel::fieldOf(current.column())};
    }
    if (rows.empty()) {
        return;
    }
    const QString separator = locale().decimalPoint();
    const std::string text =
        cohort::copiedRowsText(rows, fields, separator.size() == 1 ? separator.at(0).toLatin1() : '.');
    QApplication::clipboard()->setText(QString::fromStdString(text));
    emit reported(tr("%n rows copied", nullptr, static_cast<int>(rows.size())));
}

void CohortGrid::paste() {
    if (pasting_) {
        return;
    }
    leaveGrid();
    // Without a heading line the cells fill the shown columns from the current one on, as a spreadsheet
    // pastes at its cursor.
    std::vector<std::size_t> fields = shownFields();
    if (const QModelIndex current = currentIndex(); current.isValid()) {
        const auto from = std::find(fields.begin(), fields.end(), CohortModel::fieldOf(current.column()));
        fields.erase(fields.begin(), from == fields.end() ? fields.begin() : from);
    }
    // Read beside the event loop; once its progress shows, the window takes no input until it ends.
    pasting_ = true;
    const PasteOutcome outcome = readPastedRowsInBackground(QApplication::clipboard()->text().toStdString(),
                                                            std::move(fields), localeDigitGrouping(), this);
    pasting_ = false;
    if (outcome.stopped) {
        emit reported(tr("Paste cancelled, no row taken"));
        return;
    }
    const cohort::PastedRows& pasted = outcome.pasted;
    const int first = model_.rowCount();
    model_.appendRows(pasted.rows);
    if (!pasted.rows.empty()) {
        clearSelection();
        moveToRow(first);
    }
    QString report = tr("%n rows pasted", nullptr, static_cast<int>(pasted.rows.size()));
    if (pasted.refusedCount > 0) {
        report += tr(", %n rows refused", nullptr, static_cast<int>(pasted.refusedCount));
    }
    emit reported(report);
    if (pasted.refusedCount > 0) {
        // At most the first rows are named, so that the message stays as short as the import's report.
        QString details =
            tr("%n pasted rows were not taken:", nullptr, static_cast<int>(pasted.refusedCount));
        for (const std::string& refusal : pasted.refused) {
            details += QLatin1Char('\n') + QString::fromStdString(refusal);
        }
        if (pasted.refusedCount > pasted.refused.size()) {
            details += QLatin1Char('\n') + tr("... and %n more", nullptr,
                                              static_cast<int>(pasted.refusedCount - pasted.refused.size()));
        }
        dialogs_.showMessage(this, details);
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
    frozen_->finishEditing(current);
    if (current.isValid()) {
        model_.columnExit(tableRow(current.row()), current.column());
        model_.leaveRow(tableRow(current.row()));
    }
}

int CohortGrid::shownRows() const {
    return sortFilter_->rowCount();
}

void CohortGrid::fitColumnText(int column, const QString& text) {
    const int textMargins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 2;
    const int wanted = fontMetrics().horizontalAdvance(text) + textMargins +
                       (column == widenedForArrow_ ? sortArrowRoom() : 0);
    if (!isColumnHidden(column) && wanted > columnWidth(column)) {
        setColumnWidth(column, wanted);
    }
}

void CohortGrid::fitNumberColumns() {
    const int top = std::max(0, rowAt(0));
    const int bottom =
        rowAt(viewport()->height() - 1) < 0 ? sortFilter_->rowCount() - 1 : rowAt(viewport()->height() - 1);
    for (int column = 0; column < model_.columnCount(); ++column) {
        if (model_.data(model_.index(0, column), Qt::TextAlignmentRole).toInt() & Qt::AlignRight) {
            for (int row = top; row <= std::min(bottom, top + 100); ++row) {
                fitColumnText(column, sortFilter_->index(row, column).data().toString());
            }
        }
    }
}

void CohortGrid::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                             const QList<int>& roles) {
    QTableView::dataChanged(topLeft, bottomRight, roles);
    // A value typed or restored that is longer than its column widens the column instead of being cut.
    if (topLeft.isValid() && bottomRight.row() - topLeft.row() < 8) {
        for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
            for (int column = topLeft.column(); column <= bottomRight.column(); ++column) {
                const QModelIndex cell = sortFilter_->index(row, column);
                if (cell.data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight) {
                    fitColumnText(column, cell.data().toString());
                }
            }
        }
    }
}

int CohortGrid::sortArrowRoom() const {
    return style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, this) +
           style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
}

void CohortGrid::makeRoomForSortArrow(int column) {
    if (column == widenedForArrow_) {
        return;
    }
    const int room = sortArrowRoom();
    if (widenedForArrow_ >= 0) {
        setColumnWidth(widenedForArrow_, columnWidth(widenedForArrow_) - room);
    }
    if (column >= 0) {
        setColumnWidth(column, columnWidth(column) + room);
    }
    widenedForArrow_ = column;
}

int CohortGrid::shownColumnsWidth() const {
    int width = verticalHeader()->maximumWidth() + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
    for (int column = 0; column < model_.columnCount(); ++column) {
        if (!isColumnHidden(column)) {
            width += columnWidth(column);
        }
    }
    if (widenedForArrow_ < 0) {
        width += sortArrowRoom(); // room for the first sort
    }
    return width;
}

void CohortGrid::hideReservedColumns() {
    for (int column = 0; column < model_.columnCount(); ++column) {
        setColumnHidden(column, CohortModel::fieldOf(column) >= cohort::kFirstHiddenField);
    }
}

void CohortGrid::moveToRow(int row) {
    if (row >= 0 && row < model_.rowCount()) {
        moveToGridRow(cell(row, 0).row());
    }
}

void CohortGrid::moveToGridRow(int gridRow) {
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    if (gridRow >= 0 && gridRow < sortFilter_->rowCount()) {
        // Moving the cursor keeps the selected rows, as in a data grid.
        selectionModel()->setCurrentIndex(sortFilter_->index(gridRow, column), QItemSelectionModel::NoUpdate);
    }
}

bool CohortGrid::atEnd(const QModelIndex& index, bool forward) const {
    if (!index.isValid()) {
        return true;
    }
    const std::vector<std::size_t> fields = shownFields();
    if (fields.empty()) {
        return true;
    }
    const std::size_t edge = forward ? fields.back() : fields.front();
    const int edgeRow = forward ? sortFilter_->rowCount() - 1 : 0;
    return index.row() == edgeRow && CohortModel::fieldOf(index.column()) == edge;
}

void CohortGrid::leaveByKeyboard(bool forward) {
    leaveGrid();
    QWidget::focusNextPrevChild(forward);
}

void CohortGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    const bool forward = hint == QAbstractItemDelegate::EditNextItem;
    if ((forward || hint == QAbstractItemDelegate::EditPreviousItem) && atEnd(currentIndex(), forward)) {
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        leaveByKeyboard(forward);
        return;
    }
    QTableView::closeEditor(editor, hint);
}

void CohortGrid::keyPressEvent(QKeyEvent* event) {
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    const bool forward = event->key() == Qt::Key_Tab && !event->modifiers().testFlag(Qt::ShiftModifier);
    if (tab && event->modifiers().testFlag(Qt::ControlModifier)) {
        leaveByKeyboard(forward);
        return;
    }
    if (tab && atEnd(currentIndex(), forward)) {
        // Not taken: the focus goes on to the window's next control.
        event->ignore();
        return;
    }
    const bool lastRow = currentIndex().row() == sortFilter_->rowCount() - 1;
    if (state() != EditingState) {
        if ((event->key() == Qt::Key_Down && lastRow) || event->key() == Qt::Key_Insert) {
            appendRow();
            return;
        }
        if (event->key() == Qt::Key_Delete && event->modifiers().testFlag(Qt::ControlModifier)) {
            deleteSelectedRows();
            return;
        }
        if (event->key() == Qt::Key_Escape && model_.editingRow()) {
            const int row = currentIndex().row();
            model_.cancel();
            moveToGridRow(std::min(row, sortFilter_->rowCount() - 1));
            return;
        }
    }
    QTableView::keyPressEvent(event);
}
