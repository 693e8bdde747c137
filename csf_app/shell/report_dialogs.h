// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogs of the "Report…" command behind a small interface, so that tests replace them
// and never wait for a person: the choice between a PDF file and the printer, the file name,
// the print dialog.
#pragma once

#include <QCoreApplication>
#include <QString>

class QPrinter;
class QWidget;

class ReportDialogs {
public:
    enum class Output { Cancel, SavePdf, Print };
    virtual ~ReportDialogs() = default;
    virtual Output chooseOutput(QWidget* parent) = 0;
    // The PDF file to write, or empty when the person cancels.
    virtual QString pdfFileName(QWidget* parent, const QString& suggestion) = 0;
    // Lets the person choose and set up the printer for a report of `pages` pages; false when
    // cancelled.
    virtual bool setUpPrinter(QWidget* parent, QPrinter& printer, int pages) = 0;
};

// The real dialogs: a plain-text question box and the file dialog both windows share, and Qt's
// print dialog.
class QtReportDialogs : public ReportDialogs {
    Q_DECLARE_TR_FUNCTIONS(QtReportDialogs)

public:
    Output chooseOutput(QWidget* parent) override;
    QString pdfFileName(QWidget* parent, const QString& suggestion) override;
    bool setUpPrinter(QWidget* parent, QPrinter& printer, int pages) override;
};
