// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/shell/rounded_button.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr double kOpacity = 0.7;
constexpr int kRadius = 14;
constexpr int kPad = 8;
// An inert button is a heading: screen readers hear it as a heading with its text, with nothing to
// press.
class HeadingInterface : public QAccessibleWidget {
public:
    explicit HeadingInterface(RoundedButton* button) : QAccessibleWidget(button, QAccessible::Heading) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<RoundedButton*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {}; }
};

QAccessibleInterface* headingInterface(const QString& className, QObject* object) {
    auto* button = qobject_cast<RoundedButton*>(object);
    if (className != QLatin1String("RoundedButton") || button == nullptr || !button->isInert())
        return nullptr;
    return new HeadingInterface(button);
}

} // namespace

RoundedButton::RoundedButton(const QString& text, const QString& caption, QWidget* parent)
    : QAbstractButton(parent), caption_(caption) {
    static const bool factoryInstalled = (QAccessible::installFactory(headingInterface), true);
    Q_UNUSED(factoryInstalled);
    setText(text);
    if (!caption.isEmpty())
        setAccessibleDescription(caption);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void RoundedButton::setInert(bool inert) {
    if (inert != inert_) {
        // An interface made before (by an event while the text was set) is made anew, as a heading or
        // as a button.
        if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(this))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
    inert_ = inert;
    setAttribute(Qt::WA_TransparentForMouseEvents, inert);
    setFocusPolicy(inert ? Qt::NoFocus : Qt::StrongFocus);
    setCursor(inert ? Qt::ArrowCursor : Qt::PointingHandCursor);
    update();
}

QSize RoundedButton::sizeHint() const {
    const QFontMetrics fm(font());
    const int lines = caption_.isEmpty() ? 1 : 2;
    return {fm.horizontalAdvance(text()) + 4 * kPad, lines * fm.height() + 3 * kPad};
}

QSize RoundedButton::minimumSizeHint() const {
    const QFontMetrics fm(font());
    const int lines = caption_.isEmpty() ? 1 : 2;
    return {6 * kPad, lines * fm.height() + 2 * kPad};
}

void RoundedButton::keyPressEvent(QKeyEvent* event) {
    if (!inert_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        animateClick();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void RoundedButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void RoundedButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void RoundedButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    QPainterPath path;
    path.addRoundedRect(box, kRadius, kRadius);

    QColor fill = palette().color(QPalette::Button);
    if (!inert_ && (isDown() || hovered_))
        fill = palette().color(QPalette::Highlight).lighter(isDown() ? 130 : 170);
    if (!isEnabled())
        fill = palette().color(QPalette::Window);
    p.setOpacity(kOpacity);
    p.fillPath(path, fill);
    p.setOpacity(1.0);
    p.setPen(QPen(palette().color(QPalette::Mid), 1.2));
    p.drawPath(path);
    if (hasFocus() && !inert_) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 2));
        p.drawPath(path);
    }

    const QRect inner = rect().adjusted(kPad, kPad / 2, -kPad, -kPad / 2);
    p.setPen(palette().color(isEnabled() ? QPalette::ButtonText : QPalette::PlaceholderText));
    QFont titleFont = font();
    titleFont.setBold(true);
    if (caption_.isEmpty()) {
        p.setFont(titleFont);
        p.drawText(inner, Qt::AlignCenter | Qt::TextWordWrap, text());
        return;
    }
    QFont captionFont = font();
    captionFont.setPointSizeF(font().pointSizeF() * 0.85);
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics captionMetrics(captionFont);
    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    const QRect titleBox = titleMetrics.boundingRect(inner, flags, text());
    const QRect captionBox = captionMetrics.boundingRect(inner, flags, caption_);
    const int top = inner.top() + (inner.height() - titleBox.height() - captionBox.height()) / 2;
    p.setFont(titleFont);
    p.drawText(QRect(inner.left(), top, inner.width(), titleBox.height()), flags, text());
    p.setFont(captionFont);
    p.drawText(QRect(inner.left(), top + titleBox.height(), inner.width(), captionBox.height()), flags,
               caption_);
}
