// SPDX-License-Identifier: GPL-3.0-or-later
// The work page "CSF Data": the value grids of albumin, the immunoglobulins and VEX-A, the
// further values, the patient label and record number, the navigator and "Save to Archive".
// Only layout: the main form binds the boxes to the current record.
#pragma once

#include "csf_app/calc/number_boxes.h"
#include "csf_app/calc/quotients.h"

#include <QWidget>
#include <map>

class NumberBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RecordNavigator;
class ArchiveBrowser;
class OptionalDateEdit;

// The three boxes of an analyte's row.
enum class BoxPart { CSF, Serum, Quotient };
// The further values below the grids.
enum class FurtherBox { Alter, ZellZahl, TotalProtein, Lactat, Erythrocytes };

class CsfDataPage : public QWidget {
    Q_OBJECT
public:
    explicit CsfDataPage(QWidget* parent = nullptr);

    // The box of an analyte's row ("Alb_C", "IgG_Q" ...) and a further box ("Alter" ...).
    NumberBox* box(csf::Analyte analyte, BoxPart part) const { return analyteBoxes_.at({analyte, part}); }
    NumberBox* box(FurtherBox which) const { return furtherBoxes_.at(which); }

    QLineEdit* PName;
    QLabel* LblID;
    OptionalDateEdit* Geburtsdatum;
    OptionalDateEdit* SampleDate;
    QLabel* LblSamplingAge;           // which age the limits use: at sampling, or none
    ArchiveBrowser* ArchiveListPanel; // shown in the archive view only
    RecordNavigator* MainNavigator;
    QPushButton* ArchiveBtn;
    QPushButton* NewPatientBtn;

private:
    std::map<std::pair<csf::Analyte, BoxPart>, NumberBox*> analyteBoxes_;
    std::map<FurtherBox, NumberBox*> furtherBoxes_;
};
