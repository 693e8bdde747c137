// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/ui/frozen_columns.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>

FrozenColumns::FrozenColumns(QTableView& grid, int lastColumn)
    : QTableView(&grid), grid_(grid), lastColumn_(lastColumn) {
    setObjectName("FrozenColumns");
    setModel(grid.model());
    setSelectionModel(grid.selectionModel());
    setFocusProxy(&grid);
    setFrameShape(QFrame::NoFrame);
    setSelectionBehavior(grid.selectionBehavior());
    setSelectionMode(grid.selectionMode());
    setEditTriggers(grid.editTriggers());
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(grid.verticalScrollMode());
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(grid.verticalHeader()->defaultSectionSize());
    setContextMenuPolicy(grid.contextMenuPolicy());
    addActions(grid.actions());

    QHeaderView* heading = horizontalHeader();
    QHeaderView* gridHeading = grid.horizontalHeader();
    heading->setDefaultAlignment(gridHeading->defaultAlignment());
    heading->setSectionsClickable(true);
    heading->setHighlightSections(true);
    heading->setSortIndicatorShown(true);
    heading->setSortIndicator(gridHeading->sortIndicatorSection(), gridHeading->sortIndicatorOrder());
    // A click on a heading here sorts the grid; the grid's sort order shows here.
    connect(heading, &QHeaderView::sortIndicatorChanged, gridHeading, &QHeaderView::setSortIndicator);
    connect(gridHeading, &QHeaderView::sortIndicatorChanged, heading, &QHeaderView::setSortIndicator);
    connect(heading, &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (covers(column)) {
            grid_.setColumnWidth(column, width);
        }
    });
    connect(gridHeading, &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (covers(column)) {
            setColumnWidth(column, width);
            followGrid();
        }
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, grid.verticalScrollBar(), &QScrollBar::setValue);
    connect(grid.verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
    // A reset of the model forgets which columns were hidden.
    connect(model(), &QAbstractItemModel::modelReset, this, &FrozenColumns::showOnlyCoveredColumns);
    showOnlyCoveredColumns();
}

int FrozenColumns::coveredWidth() const {
    int width = 0;
    for (int column = 0; column <= lastColumn_; ++column) {
        if (!grid_.isColumnHidden(column)) {
            width += grid_.columnWidth(column);
        }
    }
    return width;
}

bool FrozenColumns::editCell(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    return edit(index, trigger, event);
}

void FrozenColumns::finishEditing(const QModelIndex& index) {
    if (QWidget* editor = indexWidget(index); editor != nullptr && state() == EditingState) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void FrozenColumns::followGrid() {
    const QHeaderView* gridHeading = grid_.horizontalHeader();
    horizontalHeader()->setFixedHeight(gridHeading->height());
    setGeometry(grid_.frameWidth() + grid_.verticalHeader()->width(), grid_.frameWidth(), coveredWidth(),
                gridHeading->height() + grid_.viewport()->height());
}

void FrozenColumns::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    // A darker line where the grid's other columns pass under these.
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Dark));
    const int right = viewport()->width() - 1;
    painter.drawLine(right, 0, right, viewport()->height());
}

void FrozenColumns::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    const bool leftWithTab =
        hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
    // The grid, which knows every column, moves on to the next cell.
    QTableView::closeEditor(editor, leftWithTab ? QAbstractItemDelegate::NoHint : hint);
    if (leftWithTab) {
        emit editingLeftWith(hint);
    }
}

void FrozenColumns::showOnlyCoveredColumns() {
    for (int column = 0; column < model()->columnCount(); ++column) {
        setColumnHidden(column, !covers(column) || grid_.isColumnHidden(column));
        if (covers(column)) {
            setColumnWidth(column, grid_.columnWidth(column));
        }
    }
}
