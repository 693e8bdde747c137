// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/shell/status_line.h"

#include <QLabel>
#include <QResizeEvent>
#include <QStatusBar>

#include <algorithm>

namespace {

// A wrapping label as tall as its text needs at the width it is given: the status bar's layout
// asks for a height without a width, which a plain wrapping label answers with the height of its
// narrowest wrap.
class WrappingText : public QLabel {
public:
    using QLabel::QLabel;

    QSize minimumSizeHint() const override { return {0, neededHeight()}; }
    // The layouts take the height above, for the width the label has, not one for a width they guess.
    bool hasHeightForWidth() const override { return false; }
    QSize sizeHint() const override { return {QLabel::sizeHint().width(), neededHeight()}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        if (event->size().width() != event->oldSize().width())
            updateGeometry();
    }

private:
    int neededHeight() const {
        const int oneLine = fontMetrics().height() + contentsMargins().top() + contentsMargins().bottom();
        return text().isEmpty() ? oneLine : std::max(oneLine, heightForWidth(std::max(width(), 1)));
    }
};

} // namespace

StatusLine::StatusLine(QStatusBar* bar) : QObject(bar), bar_(bar), text_(new WrappingText(bar)) {
    text_->setObjectName(QStringLiteral("StatusText"));
    text_->setWordWrap(true);
    text_->setTextFormat(Qt::PlainText);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A permanent widget is never covered by the bar's own one-line drawing of the message.
    bar->addPermanentWidget(text_, 1);
    connect(bar, &QStatusBar::messageChanged, this, [this](const QString& message) {
        text_->setText(message);
        text_->updateGeometry();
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
