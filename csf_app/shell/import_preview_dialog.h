// SPDX-License-Identifier: GPL-3.0-or-later
// The preview of an import, before anything is stored: the patient and sampling date, every value
// taken (and converted), every value refused with the reason, and, when the message is for the
// record shown, its old and new values side by side.
#pragma once

#include "csf_app/interchange/result_import.h"

#include <QDialog>

class QTableWidget;

class ImportPreviewDialog : public QDialog {
    Q_OBJECT
public:
    ImportPreviewDialog(const interchange::ImportPlan& plan, const interchange::ShownComparison& comparison,
                        QWidget* parent);

    QTableWidget* TakenTable;
    QTableWidget* RefusedTable;
    QTableWidget* CompareTable; // nullptr unless the message is for the record shown
};
