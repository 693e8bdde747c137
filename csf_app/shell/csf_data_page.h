// The work page "CSF Data": the value grids of albumin, the immunoglobulins and VEX-A, the
// further values, the patient label and record number, the navigator and "Save to Archive".
// Only layout: the main form binds the boxes to the current record.
#pragma once

#include "number_boxes.h"

#include <QWidget>
#include <vector>

class NumberBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RecordNavigator;
class ArchiveBrowser;
class OptionalDateEdit;

class CsfDataPage : public QWidget {
    Q_OBJECT
public:
    explicit CsfDataPage(QWidget* parent = nullptr);

    // A number box of the page by its control name ("Alb_C", "Alter", "Lactat" ...).
    NumberBox* box(const QString& objectName) const;

    QLineEdit* PName;
    QLabel* LblID;
    OptionalDateEdit* Geburtsdatum;
    OptionalDateEdit* SampleDate;
    QLabel* LblSamplingAge;         // the age at sampling when both dates are given
    ArchiveBrowser* ArchiveListPanel; // shown in the archive view only
    RecordNavigator* MainNavigator;
    QPushButton* ArchiveBtn;

private:
    NumberBox* addBox(const QString& name, const QString& caption, const csf::BoxRange& range,
                      bool integer = false);

    std::vector<NumberBox*> boxes_;
};
