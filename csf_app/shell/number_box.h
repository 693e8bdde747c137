// SPDX-License-Identifier: GPL-3.0-or-later
// A number box of the work pages: holds its value within a range, shows it with a fixed
// number of decimals in the user's locale, reads a comma or a point as the decimal separator,
// selects its whole text on click and reports leaving, so the page can run the rule of the
// box; Enter leaves it for the next box. What it refuses or holds it says in a status
// message; a refused text gives way to the value the box keeps, and the box is marked.
#pragma once

#include "csf_app/calc/number_boxes.h"

#include <QLineEdit>
#include <optional>

class NumberBox : public QLineEdit {
    Q_OBJECT
public:
    // caption names the box in messages ("IgG CSF"). An integer box shows whole numbers.
    NumberBox(const QString& objectName, const QString& caption, const csf::BoxRange& range,
              bool integer = false, QWidget* parent = nullptr);

    const QString& caption() const { return caption_; }
    // A value as the box shows it, in the user's locale.
    QString display(double v) const;
    // The value held by the box, never rounded by its display; 0 for an empty box.
    double value() const { return value_; }
    bool hasValue() const { return hasValue_; }
    // Shows a value (held within the range); setEmpty() shows an empty box.
    // Emits valueChanged when the held value changes.
    void setValue(double v);
    void setEmpty();
    // Reads the typed text into the held value, as leaving the box does; returns whether the
    // held value changed. A text left as it was shown changes nothing.
    bool commit();
    // Leaves the box as losing the focus does: commits it (unless read-only) and reports left.
    void leave();

    // A box of a browsing view: read-only, and looks it.
    void setBrowsing(bool browsing);
    // Marks the box as holding no valid value, with the reason as its tool tip.
    void setMark(const QString& reason);
    void clearMark();
    bool isMarked() const { return !mark_.isEmpty(); }
    // The colour of the text, where the program sets it (the albumin quotient).
    void setTextColour(const QColor& colour);
    QColor textColour() const { return textColour_.value_or(palette().color(QPalette::Text)); }

signals:
    // The box was left; changed: the user changed its value.
    void left(bool changed);
    void valueChanged(double value);
    // A refused or held value, for the status line.
    void statusMessage(const QString& text);
    // The mark with this reason was taken away: what it said holds no longer.
    void markCleared(const QString& reason);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void show(double v);
    void applyLook();

    QString caption_;
    csf::BoxRange range_;
    bool integer_;
    double value_ = 0;
    bool hasValue_ = false;
    QString shown_;
    bool browsing_ = false;
    QString mark_;
    std::optional<QColor> textColour_;
};
