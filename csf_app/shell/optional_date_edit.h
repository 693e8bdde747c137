// SPDX-License-Identifier: GPL-3.0-or-later
// A date editor in the user's locale (four-digit years) that may also be empty: the empty state
// shows no text and is what the field of an empty record shows. Clearing the text empties it.
// A date typed into the empty editor is read when the editor is left or Enter is pressed, in the
// locale's short form ("12.03.1975", also "12.3.1975" in German) or as "1975-03-12" in any locale.
#pragma once

#include "csf_app/calc/record.h"

#include <QDateEdit>
#include <optional>

class OptionalDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit OptionalDateEdit(QWidget* parent = nullptr);

    std::optional<QDate> value() const;
    void setValue(std::optional<QDate> date);
    // Shows the date field of the record (empty without a record or a date), and the value
    // the field receives from the editor.
    void showField(const csf::Record* record, csf::FieldName field);
    csf::Value fieldValue() const;

signals:
    // The user left the editor or pressed Enter after changing it.
    void edited();
    // A date typed into the empty editor could not be read; the editor stays empty.
    void refused(const QString& reason);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The wheel changes only the editor being typed into, never one the pointer passes over.
    void wheelEvent(QWheelEvent* event) override;
    // The calendar of an empty editor opens at today.
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Reads the text typed into the empty editor and shows the date, or says why it cannot.
    void takeTypedDate();
    void showTyped();

    QDate shown_;   // the date last set from the record
    QString typed_; // typed into the empty editor, not yet read
};
