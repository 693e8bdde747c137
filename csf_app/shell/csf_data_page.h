// The work page "CSF Data": the value grids of albumin, the immunoglobulins and VEX-A, the
// further values, the patient label and record number, the navigator and "Save to Archive".
// Only layout: the main form binds the boxes to the current record.
#pragma once

#include <QWidget>
#include <vector>

class NumberBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RecordNavigator;

class CsfDataPage : public QWidget {
    Q_OBJECT
public:
    explicit CsfDataPage(QWidget* parent = nullptr);

    // A number box of the page by its control name ("Alb_C", "Alter", "Lactat" ...).
    NumberBox* box(const QString& objectName) const;
    // All number boxes of the page, in layout order.
    const std::vector<NumberBox*>& boxes() const { return boxes_; }

    QLineEdit* PName;
    QLabel* LblID;
    RecordNavigator* MainNavigator;
    QPushButton* ArchiveBtn;

private:
    NumberBox* addBox(const QString& name, double maximum, int decimals);

    std::vector<NumberBox*> boxes_;
};
