// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/shell/optional_date_edit.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QToolButton>
#include <QWidgetAction>

namespace {

QString fourDigitYears(QString format) {
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

} // namespace

std::optional<QDate> readTypedDate(const QString& typed, const QLocale& locale) {
    const QString text = typed.trimmed();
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

OptionalDateEdit::OptionalDateEdit(QWidget* parent)
    : QWidget(parent), text_(new QLineEdit(this)), calendarButton_(new QToolButton(this)),
      calendarMenu_(new QMenu(this)), format_(fourDigitYears(QLocale().dateFormat(QLocale::ShortFormat))) {
    // The user's locale when the editor is made, whatever its parent was made with.
    setLocale(QLocale());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(text_, 1);
    row->addWidget(calendarButton_);
    text_->setObjectName(QStringLiteral("DateText"));
    // A grey example date would read as a date the record holds: the form is said in the tip.
    text_->setToolTip(
        tr("Write the date as %1 or as %2").arg(display(QDate(1975, 3, 12)), QStringLiteral("1975-03-12")));
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(text_);

    calendarButton_->setObjectName(QStringLiteral("CalendarButton"));
    calendarButton_->setText(QStringLiteral("\u25BE"));
    calendarButton_->setToolTip(tr("Choose the date in a calendar"));
    calendarButton_->setAccessibleName(tr("Calendar"));
    calendarButton_->setFocusPolicy(Qt::NoFocus); // Tab goes from date to date, not to the button
    calendarButton_->setPopupMode(QToolButton::InstantPopup);
    calendarButton_->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    calendarButton_->setMenu(calendarMenu_);
    auto* calendar = new QCalendarWidget(calendarMenu_);
    calendar->setObjectName(QStringLiteral("Calendar"));
    calendar->setMinimumDate(QDate(1900, 1, 1));
    auto* action = new QWidgetAction(calendarMenu_);
    action->setDefaultWidget(calendar);
    calendarMenu_->addAction(action);
    connect(calendarMenu_, &QMenu::aboutToShow, this, [this, calendar] {
        const QDate at = shown_.value_or(QDate::currentDate());
        calendar->setSelectedDate(at);
        calendar->setCurrentPage(at.year(), at.month());
    });
    connect(calendar, &QCalendarWidget::clicked, this, [this](QDate date) {
        calendarMenu_->close();
        text_->setText(display(date));
        take(text_->text());
        text_->setFocus();
    });

    connect(text_, &QLineEdit::editingFinished, this, [this] { take(text_->text()); });
    text_->installEventFilter(this);
}

bool OptionalDateEdit::eventFilter(QObject* watched, QEvent* event) {
    // Escape drops what was typed and shows the date the editor holds.
    if (watched == text_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && text_->text() != shownText()) {
        showShown();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QString OptionalDateEdit::display(QDate date) const {
    return locale().toString(date, format_);
}

QString OptionalDateEdit::shownText() const {
    return shown_ ? display(*shown_) : QString();
}

void OptionalDateEdit::setValue(std::optional<QDate> date) {
    shown_ = date && date->isValid() ? date : std::nullopt;
    if (text_->text() != shownText() || text_->isModified())
        showShown();
}

void OptionalDateEdit::showField(const csf::Record* record, csf::FieldName field) {
    const auto* d = record ? std::get_if<csf::Date>(&record->value(field)) : nullptr;
    setValue(d ? std::optional<QDate>(QDate(int(d->year()), unsigned(d->month()), unsigned(d->day())))
               : std::nullopt);
}

csf::Value OptionalDateEdit::fieldValue() const {
    if (!shown_)
        return {};
    return csf::Date{std::chrono::year{shown_->year()}, std::chrono::month{unsigned(shown_->month())},
                     std::chrono::day{unsigned(shown_->day())}};
}

void OptionalDateEdit::setReadOnly(bool readOnly) {
    text_->setReadOnly(readOnly);
    calendarButton_->setEnabled(!readOnly);
}

bool OptionalDateEdit::isReadOnly() const {
    return text_->isReadOnly();
}

void OptionalDateEdit::commit() {
    take(text_->text());
}

void OptionalDateEdit::showShown() {
    text_->setText(shownText());
    text_->setModified(false);
}

void OptionalDateEdit::take(const QString& text) {
    if (isReadOnly() || text == shownText()) {
        text_->setModified(false);
        return;
    }
    std::optional<QDate> date;
    if (!text.trimmed().isEmpty()) {
        date = readTypedDate(text, locale());
        if (!date) {
            showShown();
            emit refused(tr("\"%1\" is not a date; write it as %2 or as %3")
                             .arg(text.trimmed(), display(QDate(1975, 3, 12)), QStringLiteral("1975-03-12")));
            return;
        }
    }
    const bool changed = date != shown_;
    shown_ = date;
    showShown();
    if (changed)
        emit edited();
}
