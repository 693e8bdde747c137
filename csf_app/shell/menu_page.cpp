// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/shell/menu_page.h"

#include "csf_app/shell/rounded_button.h"

#include <QGridLayout>
#include <QScrollArea>
#include <QVBoxLayout>

MenuPage::MenuPage(const QString& objectName, const QString& title, const std::vector<MenuEntry>& entries,
                   int columns, QWidget* parent)
    : QWidget(parent) {
    setObjectName(objectName);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(10);
    if (!title.isEmpty()) {
        auto* heading = new RoundedButton(title, QString(), this);
        heading->setObjectName(objectName + "Title");
        heading->setInert(true);
        QFont f = heading->font();
        f.setPointSizeF(f.pointSizeF() * 1.4);
        heading->setFont(f);
        heading->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        heading->setFixedHeight(heading->sizeHint().height() + 6);
        column->addWidget(heading);
    }
    // On a low screen the buttons scroll; the page behind them (the start picture) shows through.
    auto* scroll = new QScrollArea(this);
    buttons_ = scroll;
    scroll->setObjectName(objectName + "Scroll");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    auto* gridWidget = new QWidget(scroll);
    auto* grid = new QGridLayout(gridWidget);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(10);
    int i = 0;
    for (const MenuEntry& e : entries) {
        auto* b = new RoundedButton(e.text, e.caption, gridWidget);
        b->setMaximumHeight(110);
        if (e.name.isEmpty()) {
            b->setEnabled(false);
            b->setFocusPolicy(Qt::NoFocus);
        } else {
            b->setObjectName(e.name);
            connect(b, &RoundedButton::clicked, this, e.onClick);
        }
        grid->addWidget(b, i / columns, i % columns);
        ++i;
    }
    scroll->setWidget(gridWidget);
    gridWidget->setAutoFillBackground(false); // setWidget turned it on
    column->addWidget(scroll, 1);
    column->addStretch(0);
}

void MenuPage::insertAboveGrid(QWidget* widget, int stretch) {
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->insertWidget(column->indexOf(buttons_), widget, stretch);
}
