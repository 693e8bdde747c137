// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/shell/optional_date_edit.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

#include <optional>

namespace {

// The day before the first date a record may hold stands for "no date".
const QDate kEmpty(1752, 12, 31);

QString fourDigitYears(QString format) {
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

// The date a person typed: the locale's short form with a four-digit year, with or without leading
// zeros in day and month, or the ISO form.
std::optional<QDate> readTypedDate(const QString& text, const QLocale& locale) {
    const QString format = fourDigitYears(locale.dateFormat(QLocale::ShortFormat));
    QString withoutZeros = format;
    withoutZeros.replace(QStringLiteral("dd"), QStringLiteral("d"))
        .replace(QStringLiteral("MM"), QStringLiteral("M"));
    for (const QDate date : {locale.toDate(text, format), locale.toDate(text, withoutZeros),
                             QDate::fromString(text, Qt::ISODate)})
        if (date.isValid())
            return date;
    return std::nullopt;
}

bool typesText(const QKeyEvent* event) {
    return !event->text().isEmpty() && event->text().at(0).isPrint() &&
           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace

OptionalDateEdit::OptionalDateEdit(QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat(fourDigitYears(locale().dateFormat(QLocale::ShortFormat)));
    setMinimumDate(kEmpty);
    setSpecialValueText(QStringLiteral(" "));
    setCalendarPopup(true);
    // The typed text is read when the editor is left, never while typing: the date editor would
    // otherwise take "31.02.1975" as 28 February as soon as the text looks complete.
    setKeyboardTracking(false);
    setFocusPolicy(Qt::StrongFocus);
    QDateEdit::setDate(kEmpty);
    shown_ = kEmpty;
    connect(this, &QDateEdit::editingFinished, this, [this] {
        if (shown_ != date())
            emit edited();
    });
}

std::optional<QDate> OptionalDateEdit::value() const {
    if (date() == kEmpty)
        return std::nullopt;
    return date();
}

void OptionalDateEdit::setValue(std::optional<QDate> value) {
    const QDate d = value && value->isValid() && *value > kEmpty ? *value : kEmpty;
    shown_ = d;
    if (date() != d)
        QDateEdit::setDate(d);
}

void OptionalDateEdit::showField(const csf::Record* record, csf::FieldName field) {
    const auto* d = record ? std::get_if<csf::Date>(&record->value(field)) : nullptr;
    setValue(d ? std::optional<QDate>(QDate(int(d->year()), unsigned(d->month()), unsigned(d->day())))
               : std::nullopt);
}

csf::Value OptionalDateEdit::fieldValue() const {
    const auto d = value();
    if (!d)
        return {};
    return csf::Date{std::chrono::year{d->year()}, std::chrono::month{unsigned(d->month())},
                     std::chrono::day{unsigned(d->day())}};
}

void OptionalDateEdit::keyPressEvent(QKeyEvent* event) {
    // Tab leaves the editor like any other box; the date editor would keep it to move between day,
    // month and year, and an empty editor swallows it. Its parts are reached with the arrow keys.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        const bool forward = event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier);
        QWidget::focusNextPrevChild(forward);
        event->accept();
        return;
    }
    // Delete or Backspace over the whole text empties the editor.
    // The empty editor has no day, month and year to fill: what is typed is kept and read on leaving.
    if (!isReadOnly() && !value()) {
        if (typesText(event)) {
            typed_ += event->text();
            showTyped();
            return;
        }
        if (!typed_.isEmpty()) {
            switch (event->key()) {
            case Qt::Key_Backspace:
                typed_.chop(1);
                showTyped();
                return;
            case Qt::Key_Escape:
                typed_.clear();
                showTyped();
                return;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                takeTypedDate();
                break;
            default:
                break;
            }
        }
    }
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) &&
        lineEdit()->selectedText() == lineEdit()->text()) {
        QDateEdit::setDate(kEmpty);
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void OptionalDateEdit::wheelEvent(QWheelEvent* event) {
    if (!hasFocus() || isReadOnly()) {
        event->ignore();
        return;
    }
    QDateEdit::wheelEvent(event);
}

void OptionalDateEdit::mousePressEvent(QMouseEvent* event) {
    QDateEdit::mousePressEvent(event);
    if (!value() && calendarWidget())
        calendarWidget()->setCurrentPage(QDate::currentDate().year(), QDate::currentDate().month());
}

void OptionalDateEdit::focusOutEvent(QFocusEvent* event) {
    if (!typed_.isEmpty())
        takeTypedDate();
    QDateEdit::focusOutEvent(event);
}

void OptionalDateEdit::showTyped() {
    lineEdit()->setText(typed_.isEmpty() ? specialValueText() : typed_);
    lineEdit()->end(false);
}

void OptionalDateEdit::takeTypedDate() {
    const QString text = typed_.trimmed();
    typed_.clear();
    const std::optional<QDate> date = readTypedDate(text, locale());
    if (date && *date > kEmpty) {
        QDateEdit::setDate(*date);
        return;
    }
    showTyped();
    emit refused(
        QStringLiteral("\"%1\" is not a date; write it as %2 or as %3")
            .arg(text, locale().toString(QDate(1975, 3, 12), displayFormat()), QStringLiteral("1975-03-12")));
}
