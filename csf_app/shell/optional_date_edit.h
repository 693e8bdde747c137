// SPDX-License-Identifier: GPL-3.0-or-later
// A date editor in the user's locale that may also be empty. The date is edited as plain text
// in one line edit, with a calendar button beside it: what is typed replaces what is there as
// the user sees it (over a selection, after Ctrl+A, in the middle). The text is read when the
// editor is left or Enter is pressed, in the locale's short form with a four-digit year
// ("12.03.1975", also "12.3.1975" in German) or as "1975-03-12" in any locale. A text that is
// no date is refused with the reason and the editor shows the old date again; an empty text
// empties the field. After reading, the editor shows the date it holds in the short form.
#pragma once

#include "csf_app/calc/record.h"

#include <QDate>
#include <QWidget>
#include <optional>

class QLineEdit;
class QMenu;
class QToolButton;

class OptionalDateEdit : public QWidget {
    Q_OBJECT
public:
    explicit OptionalDateEdit(QWidget* parent = nullptr);

    std::optional<QDate> value() const { return shown_; }
    // Shows the date (or nothing), dropping what was typed and not yet read.
    void setValue(std::optional<QDate> date);
    // Shows the date field of the record (empty without a record or a date), and the value
    // the field receives from the editor.
    void showField(const csf::Record* record, csf::FieldName field);
    csf::Value fieldValue() const;

    void setReadOnly(bool readOnly);
    bool isReadOnly() const;
    // Reads what was typed now (as leaving the editor does); nothing when nothing was typed.
    void commit();
    // The text shown for a date, as the editor writes it.
    QString display(QDate date) const;

    QLineEdit* lineEdit() const { return text_; }
    QToolButton* calendarButton() const { return calendarButton_; }

signals:
    // The user changed the date (typed and left, pressed Enter, or chose it in the calendar).
    void edited();
    // The typed text is no date; the editor shows the old date again.
    void refused(const QString& reason);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString shownText() const;
    // Reads `text` as the editor's new date.
    void take(const QString& text);
    void showShown();

    QLineEdit* text_;
    QToolButton* calendarButton_;
    QMenu* calendarMenu_;
    QString format_;
    std::optional<QDate> shown_; // the date the editor holds
};

// The date a person typed: the locale's short form with a four-digit year, with or without
// leading zeros in day and month, or the ISO form. Nothing when the text is no such date.
std::optional<QDate> readTypedDate(const QString& text, const QLocale& locale);
