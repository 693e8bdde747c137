// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/shell/number_box.h"

#include <QKeyEvent>
#include <QLocale>
#include <utility>

namespace {

QLocale userLocale() {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

// What the user's locale groups thousands with, so that its "1.200" or "1,200" is ambiguous.
typed::DigitGrouping digitGrouping() {
    return typed::digitGroupingOf(QLocale().groupSeparator().toStdString());
}

// A light red that keeps black text readable.
const QColor kMarkedBase(0xFF, 0xD8, 0xD8);

} // namespace

NumberBox::NumberBox(const QString& objectName, const QString& caption, const csf::BoxRange& range,
                     bool integer, QWidget* parent)
    : QLineEdit(parent), caption_(caption), range_(range), integer_(integer) {
    setObjectName(objectName);
    setAccessibleName(caption);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

QString NumberBox::display(double v) const {
    return userLocale().toString(v, 'f', integer_ ? 0 : range_.decimals);
}

void NumberBox::show(double v) {
    shown_ = display(v);
    setText(shown_);
}

void NumberBox::setValue(double v) {
    v = range_.hold(v);
    const bool changed = !hasValue_ || v != value_;
    value_ = v;
    hasValue_ = true;
    show(v);
    if (changed)
        emit valueChanged(v);
}

void NumberBox::setEmpty() {
    const bool changed = hasValue_ && value_ != 0;
    value_ = 0;
    hasValue_ = false;
    shown_.clear();
    clear();
    if (changed)
        emit valueChanged(0);
}

bool NumberBox::commit() {
    const QString typed = text();
    if (typed == shown_)
        return false;
    const csf::BoxReading reading =
        csf::readBoxText(typed.trimmed().toStdString(), range_, integer_, digitGrouping());
    switch (reading.kind) {
    case csf::BoxText::NotANumber:
    case csf::BoxText::NotWhole:
    case csf::BoxText::Ambiguous: {
        const QString kept = hasValue_ ? shown_ : tr("empty");
        const QString why = reading.kind == csf::BoxText::NotWhole ? tr("is not a whole number")
                            : reading.kind == csf::BoxText::Ambiguous
                                ? tr("is ambiguous: %1").arg(QString::fromStdString(reading.hint))
                                : tr("is not a number");
        const QString reason =
            tr("%1: \"%2\" %3; the box keeps %4").arg(caption_, typed.trimmed(), why, kept);
        setText(shown_);
        setMark(reason);
        emit statusMessage(reason);
        return false;
    }
    case csf::BoxText::Empty: {
        clearMark();
        const bool had = hasValue_;
        setEmpty();
        return had;
    }
    case csf::BoxText::Number:
        break;
    }
    clearMark();
    const bool changed = !hasValue_ || reading.value != value_;
    setValue(reading.value);
    if (reading.held != csf::Held::No) {
        const bool upper = reading.held == csf::Held::AtUpperEnd;
        emit statusMessage(tr("%1: \"%2\" held at the %3 end of the range, %4")
                               .arg(caption_, typed.trimmed(), upper ? tr("upper") : tr("lower"),
                                    userLocale().toString(upper ? range_.max : range_.min, 'g', 12)));
    }
    return changed;
}

void NumberBox::setBrowsing(bool browsing) {
    if (browsing == browsing_ && browsing == isReadOnly())
        return;
    browsing_ = browsing;
    setReadOnly(browsing);
    applyLook();
}

void NumberBox::setMark(const QString& reason) {
    mark_ = reason;
    // The reason may quote what was typed: shown as it is, never read as markup.
    setToolTip(QStringLiteral("<p style='white-space:pre'>%1</p>").arg(reason.toHtmlEscaped()));
    applyLook();
}

void NumberBox::clearMark() {
    if (mark_.isEmpty())
        return;
    const QString reason = std::exchange(mark_, QString());
    setToolTip(QString());
    applyLook();
    emit markCleared(reason);
}

void NumberBox::setTextColour(const QColor& colour) {
    textColour_ = colour;
    applyLook();
}

void NumberBox::applyLook() {
    // Roles not set here come from the parent (a disabled panel's readable grey among them).
    QPalette pal;
    pal.setResolveMask(0);
    if (textColour_)
        pal.setColor(QPalette::Text, *textColour_);
    if (!mark_.isEmpty())
        pal.setColor(QPalette::Base, kMarkedBase);
    else if (browsing_)
        pal.setColor(QPalette::Base, parentWidget() ? parentWidget()->palette().color(QPalette::Window)
                                                    : pal.color(QPalette::Window));
    setPalette(pal);
}

void NumberBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A menu or another window taking the focus for a moment does not leave the box.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    leave();
}

void NumberBox::leave() {
    const bool changed = !isReadOnly() && commit();
    emit left(changed);
}

void NumberBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter commits the box as leaving it does and goes on to the next box.
        focusNextChild();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void NumberBox::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    selectAll();
}
