#include "number_box.h"

#include <QLocale>
#include <QMouseEvent>
#include <cmath>

namespace {
QLocale userLocale() {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}
}  // namespace

NumberBox::NumberBox(const QString& objectName, const csf::BoxRange& range, bool integer, QWidget* parent)
    : QLineEdit(parent), range_(range), integer_(integer) {
    setObjectName(objectName);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void NumberBox::show(double v) {
    const QLocale locale = userLocale();
    setText(integer_ ? locale.toString(static_cast<qlonglong>(v)) : locale.toString(v, 'f', range_.decimals));
}

void NumberBox::setValue(double v) {
    v = range_.hold(v);
    if (integer_)
        v = std::nearbyint(v);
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
    clear();
    if (changed)
        emit valueChanged(0);
}

void NumberBox::commit() {
    const QString typed = text().trimmed();
    if (typed.isEmpty()) {
        setEmpty();
        return;
    }
    bool ok = false;
    const double v = userLocale().toDouble(typed, &ok);
    if (ok)
        setValue(v);
    else if (hasValue_)
        show(value_);
    else
        clear();
}

void NumberBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    emit entered();
}

void NumberBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (!isReadOnly())
        commit();
    emit left();
}

void NumberBox::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    selectAll();
}
