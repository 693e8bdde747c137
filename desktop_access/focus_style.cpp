// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop_access/focus_style.h"

#include "desktop_access/colour_contrast.h"

#include <QEvent>
#include <QPainter>
#include <QTabBar>
#include <QTextEdit>

namespace a11y {

namespace {

Rgb rgb(const QColor& c) {
    return {c.red(), c.green(), c.blue()};
}

// The highlight colour, moved towards the text colour until it stands out 3:1 from the background.
QColor focusColour(const QPalette& palette, QPalette::ColorRole background) {
    const Rgb c =
        readableTowards(rgb(palette.color(QPalette::Highlight)), rgb(palette.color(QPalette::WindowText)),
                        rgb(palette.color(background)), kFocusContrast);
    return {c.red, c.green, c.blue};
}

// Paints a frame over a tab bar's current tab or over a text view's page, after the widget (or the
// style sheet it has) painted itself, whenever the tab bar or the text view has the focus.
class FocusFrame : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        // A text view repaints its whole page when the focus comes and goes, so the frame follows it.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            if (auto* text = qobject_cast<QTextEdit*>(watched))
                text->viewport()->update();
            return false;
        }
        if (event->type() != QEvent::Paint || painting_)
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        const QRect frame = frameOf(widget);
        if (frame.isEmpty())
            return false;
        painting_ = true;
        static_cast<QObject*>(widget)->event(event); // the widget's own painting first
        painting_ = false;
        QPainter painter(widget);
        painter.setPen(QPen(focusColour(widget->palette(), widget->backgroundRole()), 2));
        painter.drawRect(QRectF(frame).adjusted(1, 1, -1, -1));
        return true;
    }

private:
    // Where the frame goes, or nothing while the focus is elsewhere.
    static QRect frameOf(QWidget* widget) {
        if (auto* bar = qobject_cast<QTabBar*>(widget))
            return bar->hasFocus() && bar->currentIndex() >= 0 ? bar->tabRect(bar->currentIndex()) : QRect();
        if (auto* text = qobject_cast<QTextEdit*>(widget->parentWidget()); text && text->viewport() == widget)
            return text->hasFocus() ? widget->rect() : QRect();
        return {};
    }

    bool painting_ = false;
};

} // namespace

void showFocusClearly(QWidget* root) {
    auto* frame = new FocusFrame(root);
    for (QTabBar* bar : root->findChildren<QTabBar*>())
        bar->installEventFilter(frame);
    for (QTextEdit* text : root->findChildren<QTextEdit*>()) {
        text->viewport()->installEventFilter(frame);
        text->installEventFilter(frame);
    }
}

} // namespace a11y
