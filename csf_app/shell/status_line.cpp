// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/shell/status_line.h"

#include <QLabel>
#include <QStatusBar>

StatusLine::StatusLine(QStatusBar* bar) : QObject(bar), bar_(bar), text_(new QLabel(bar)) {
    text_->setObjectName(QStringLiteral("StatusText"));
    text_->setWordWrap(true);
    text_->setTextFormat(Qt::PlainText);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A permanent widget is never covered by the bar's own one-line drawing of the message.
    bar->addPermanentWidget(text_, 1);
    connect(bar, &QStatusBar::messageChanged, this, [this](const QString& message) {
        text_->setText(message);
        fresh_ = !message.isEmpty();
    });
}

void StatusLine::viewShown(const QString& view) {
    if (fresh_) {
        messageView_ = view;
        fresh_ = false;
    } else if (view != messageView_ && !bar_->currentMessage().isEmpty()) {
        bar_->clearMessage();
    }
}
