// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/ui/symbol_delegate.h"

#include "cohort_stats/ui/symbol_icons.h"

#include <QComboBox>
#include <QPainter>

#include <algorithm>

namespace {

// The colour group the style draws the cell's text in.
QPalette::ColorGroup colourGroupOf(const QStyleOptionViewItem& option) {
    if (!(option.state & QStyle::State_Enabled))
        return QPalette::Disabled;
    return option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
}

// The symbol is drawn like the cell's text: in the text colour, in the highlighted text's on a
// selected row, so that it stands out from the cell under a light or a dark palette.
QColor inkOf(const QStyleOptionViewItem& option) {
    const bool selected = option.state & QStyle::State_Selected;
    return option.palette.color(colourGroupOf(option), selected ? QPalette::HighlightedText : QPalette::Text);
}

} // namespace

int SymbolDelegate::iconSide(const QFontMetrics& metrics) {
    return metrics.height();
}

QRect SymbolDelegate::iconRect(const QStyleOptionViewItem& option) {
    const int side = std::min(iconSide(option.fontMetrics), option.rect.height() - 2 * kIconMargin);
    return {option.rect.left() + kIconMargin, option.rect.top() + (option.rect.height() - side) / 2, side,
            side};
}

void SymbolDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    bool whole = false;
    const long long kind = index.data(Qt::EditRole).toLongLong(&whole);
    const QRect place = iconRect(option);
    const QPixmap icon =
        whole ? symbolIcon(kind, place.width(), inkOf(option), painter->device()->devicePixelRatio())
              : QPixmap();
    if (!icon.isNull()) {
        painter->drawPixmap(place.topLeft(), icon);
    }
}

QSize SymbolDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QSize text = QStyledItemDelegate::sizeHint(option, index);
    const int side = iconSide(option.fontMetrics);
    return {text.width() + side + 2 * kIconMargin, std::max(text.height(), side + 2 * kIconMargin)};
}

QWidget* SymbolDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                      const QModelIndex&) const {
    auto* box = new QComboBox(parent);
    box->setObjectName("IconBox");
    const int side = iconSide(box->fontMetrics());
    box->setIconSize({side, side});
    const QPalette& palette = box->palette();
    for (int kind = 0; kind < kSymbolKinds; ++kind) {
        QIcon icon(symbolIcon(kind, side, palette.color(QPalette::Text), box->devicePixelRatio()));
        icon.addPixmap(
            symbolIcon(kind, side, palette.color(QPalette::HighlightedText), box->devicePixelRatio()),
            QIcon::Selected);
        box->addItem(icon, QString::number(kind), kind);
    }
    // The choice goes into the row at once; the box stays open until the cell is left or Enter.
    connect(box, &QComboBox::activated, this,
            [this, box] { emit const_cast<SymbolDelegate*>(this)->commitData(box); });
    return box;
}

void SymbolDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* box = static_cast<QComboBox*>(editor);
    bool whole = false;
    const int kind = index.data(Qt::EditRole).toInt(&whole);
    box->setCurrentIndex(whole ? box->findData(kind) : -1);
}

void SymbolDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                  const QModelIndex& index) const {
    const auto* box = static_cast<QComboBox*>(editor);
    if (box->currentIndex() >= 0) {
        model->setData(index, box->currentData().toString(), Qt::EditRole);
    }
}

void SymbolDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                          const QModelIndex&) const {
    editor->setGeometry(option.rect);
}
