// SPDX-License-Identifier: GPL-3.0-or-later
// Stand-in for the report's dialogs in window tests: answers with the output, file name and
// printer file the test set and records which dialogs were shown; and the text of a written
// PDF, read with pdftotext.
#pragma once

#include "csf_app/shell/report_dialogs.h"

#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QStringList>

class ScriptedReportDialogs : public ReportDialogs {
public:
    Output output = Output::SavePdf;
    QString fileName;    // answer to the file dialog; empty: cancelled
    QString printerFile; // the "printer" writes here
    QPageSize paper{QPageSize::A4};
    int fromPage = 0, toPage = 0; // a page range chosen in the print dialog; 0: all pages
    int pagesOffered = 0;         // the last page the print dialog offered
    QStringList asked;            // which dialogs were shown
    QString suggestion;

    Output chooseOutput(QWidget*) override {
        asked << QStringLiteral("choose");
        return output;
    }
    QString pdfFileName(QWidget*, const QString& suggested) override {
        asked << QStringLiteral("file");
        suggestion = suggested;
        return fileName;
    }
    bool setUpPrinter(QWidget*, QPrinter& printer, int pages) override {
        asked << QStringLiteral("printer");
        pagesOffered = pages;
        if (printerFile.isEmpty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printerFile);
        printer.setPageSize(paper);
        if (fromPage > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(fromPage, toPage);
        }
        return true;
    }
};

// The text of a PDF with its whitespace simplified; in reading order or, with layout, as the
// lines are placed on the page.
inline QString pdfText(const QString& path, bool layout = true) {
    QProcess p;
    QStringList arguments{path, QStringLiteral("-")};
    if (layout)
        arguments.prepend(QStringLiteral("-layout"));
    p.start(QStringLiteral("pdftotext"), arguments);
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}
