// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/shell/record_navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

RecordNavigator::RecordNavigator(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MainNavigator"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    struct Entry {
        csf::NavButton button;
        const char* name;
        const char* text;
        const char* tip;
    };
    using N = csf::NavButton;
    static const Entry entries[] = {
        {N::First, "NavFirst", "|<", "First record"},
        {N::Prior, "NavPrior", "<", "Prior record"},
        {N::Next, "NavNext", ">", "Next record"},
        {N::Last, "NavLast", ">|", "Last record"},
        {N::Delete, "NavDelete", "Delete", "Delete record"},
    };
    for (const Entry& e : entries) {
        auto* b = new QPushButton(QString::fromLatin1(e.text), this);
        b->setObjectName(QString::fromLatin1(e.name));
        b->setToolTip(QString::fromLatin1(e.tip));
        b->setAccessibleName(QString::fromLatin1(e.tip));
        b->setMinimumWidth(36);
        // In the narrow window the arrows give way first, so the captions beside them stay whole.
        b->setSizePolicy(QSizePolicy::Preferred, b->sizePolicy().verticalPolicy());
        connect(b, &QPushButton::clicked, this, [this, which = e.button] { emit clicked(which); });
        row->addWidget(b);
        buttons_[e.button] = b;
    }
    row->addWidget(Position = new QLabel(this));
    Position->setObjectName(QStringLiteral("NavPosition"));
}

void RecordNavigator::setPosition(int n, int m) {
    Position->setText(n > 0 ? QStringLiteral("record %1 of %2").arg(n).arg(m) : QString());
}
