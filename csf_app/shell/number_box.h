// A number box of the work pages: holds its value within a range, shows it with a fixed
// number of decimals in the user's locale, selects its whole text on click and reports
// entering and leaving, so the page can make it read-only and run the rule of the box.
#pragma once

#include "number_boxes.h"

#include <QLineEdit>

class NumberBox : public QLineEdit {
    Q_OBJECT
public:
    // An integer box shows whole numbers without decimals.
    NumberBox(const QString& objectName, const csf::BoxRange& range, bool integer = false,
              QWidget* parent = nullptr);

    // The value held by the box: the last committed text read in the user's locale,
    // held within the range; 0 for an empty box.
    double value() const { return value_; }
    bool hasValue() const { return hasValue_; }
    // Shows a value (held within the range); setEmpty() shows an empty box.
    // Emits valueChanged when the held value changes.
    void setValue(double v);
    void setEmpty();
    // Reads the typed text into the held value, as leaving the box does.
    void commit();

signals:
    void entered();
    void left();
    void valueChanged(double value);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void show(double v);

    csf::BoxRange range_;
    bool integer_;
    double value_ = 0;
    bool hasValue_ = false;
};
