#include "record_navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

RecordNavigator::RecordNavigator(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MainNavigator"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    struct Entry {
        const char* name;
        const char* text;
        const char* tip;
    };
    static const Entry entries[ButtonCount] = {
        {"NavFirst", "|<", "First record"},
        {"NavPrior", "<", "Prior record"},
        {"NavNext", ">", "Next record"},
        {"NavLast", ">|", "Last record"},
        {"NavDelete", "Delete", "Delete record"},
    };
    for (int i = 0; i < ButtonCount; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(entries[i].text), this);
        b->setObjectName(QString::fromLatin1(entries[i].name));
        b->setToolTip(QString::fromLatin1(entries[i].tip));
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumWidth(36);
        connect(b, &QPushButton::clicked, this, [this, i] { emit clicked(Button(i)); });
        row->addWidget(b);
        buttons_[i] = b;
    }
    row->addWidget(Position = new QLabel(this));
    Position->setObjectName(QStringLiteral("NavPosition"));
}

void RecordNavigator::setPosition(int n, int m) {
    Position->setText(n > 0 ? QStringLiteral("record %1 of %2").arg(n).arg(m) : QString());
}
