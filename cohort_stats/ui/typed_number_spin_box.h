// SPDX-License-Identifier: GPL-3.0-or-later
// A number box that reads what is typed as every other number of the program is read
// (typed::readTypedNumber in the user's locale): a comma or a point as the decimal separator,
// and the locale's ambiguous "1.200" or "1,200" refused with a hint instead of read as 1200.
#pragma once

#include <QDoubleSpinBox>

class TypedNumberSpinBox : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit TypedNumberSpinBox(QWidget* parent = nullptr);

    QValidator::State validate(QString& text, int& pos) const override;
    double valueFromText(const QString& text) const override;
    // Called when the box is left with a text that is not a number in range: the box keeps its
    // value and says why the text was not taken.
    void fixup(QString& text) const override;

signals:
    // Why the typed text was not taken ("\"1.200\" is ambiguous: write 1200 or 1,2").
    void refused(const QString& reason);
};
