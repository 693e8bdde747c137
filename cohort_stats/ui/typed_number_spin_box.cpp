// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/ui/typed_number_spin_box.h"

#include "cohort_stats/core/text_rules.h"
#include "cohort_stats/ui/locale_grouping.h"

namespace {

typed::TypedNumber typedNumber(const QString& text) {
    return typed::readTypedNumber(text.toStdString(), localeDigitGrouping());
}

} // namespace

// The value follows a finished text only (Return, leaving the box): "1,20" on the way to "1,200"
// is not a cut-off of 1.2.
TypedNumberSpinBox::TypedNumberSpinBox(QWidget* parent) : QDoubleSpinBox(parent) {
    setKeyboardTracking(false);
}

QValidator::State TypedNumberSpinBox::validate(QString& text, int&) const {
    const typed::TypedNumber read = typedNumber(text);
    if (read.kind == typed::Reading::Number)
        return read.value >= minimum() && read.value <= maximum() ? QValidator::Acceptable
                                                                  : QValidator::Intermediate;
    if (read.kind == typed::Reading::Empty || read.kind == typed::Reading::Ambiguous)
        return QValidator::Intermediate;
    // A text on its way to a number ("4,", "-", "1e-") is let through; anything else is not typed.
    return typedNumber(text + QLatin1Char('0')).kind == typed::Reading::NotANumber ? QValidator::Invalid
                                                                                   : QValidator::Intermediate;
}

double TypedNumberSpinBox::valueFromText(const QString& text) const {
    const typed::TypedNumber read = typedNumber(text);
    return read.kind == typed::Reading::Number ? read.value : value();
}

void TypedNumberSpinBox::fixup(QString& text) const {
    // An emptied box shows its value again: nothing was typed that could be refused.
    if (text.trimmed().isEmpty())
        return;
    std::string reason = cohort::typedNumberRefusal(text.toStdString(), localeDigitGrouping());
    if (reason.empty())
        reason = "\"" + text.trimmed().toStdString() + "\" is outside " +
                 locale().toString(minimum()).toStdString() + " to " +
                 locale().toString(maximum()).toStdString();
    emit const_cast<TypedNumberSpinBox*>(this)->refused(QString::fromStdString(reason));
}
