// SPDX-License-Identifier: GPL-3.0-or-later
// The grid's cells of the symbol column: the icon of the cell's symbol kind drawn at the cell's left in
// the cell's text colour and as high as a line of its font, and an icon combo box as editor whose
// choice is written into the row at once.
#pragma once

#include <QStyledItemDelegate>

class SymbolDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Room left and above and below the icon in a cell.
    static constexpr int kIconMargin = 2;
    // Side of the icon drawn in a cell or the editor: the height of a line of the font, so that the
    // icon grows with the font (a larger font size or font DPI).
    static int iconSide(const QFontMetrics& metrics);
    // Where a cell's icon is drawn: at its left, centred in its height.
    static QRect iconRect(const QStyleOptionViewItem& option);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
};
