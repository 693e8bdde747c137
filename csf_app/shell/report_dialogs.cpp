// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/shell/report_dialogs.h"

#include "desktop_dialogs/file_dialogs.h"
#include "desktop_dialogs/message_boxes.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

ReportDialogs::Output QtReportDialogs::chooseOutput(QWidget* parent) {
    QMessageBox box(parent);
    desktop_dialogs::setUpPlainBox(box, QMessageBox::Question,
                                   tr("Save the report of this record as a PDF file, or print it?"));
    box.setStandardButtons(QMessageBox::Cancel);
    QPushButton* pdf = box.addButton(tr("Save as PDF…"), QMessageBox::AcceptRole);
    QPushButton* print = box.addButton(tr("Print…"), QMessageBox::AcceptRole);
    box.setDefaultButton(pdf);
    box.exec();
    if (box.clickedButton() == pdf)
        return Output::SavePdf;
    if (box.clickedButton() == print)
        return Output::Print;
    return Output::Cancel;
}

QString QtReportDialogs::pdfFileName(QWidget* parent, const QString& suggestion) {
    const auto choice = desktop_dialogs::saveFileName(parent, {.title = tr("Save Report"),
                                                               .filters = {tr("PDF files (*.pdf)")},
                                                               .suggestion = suggestion,
                                                               .defaultSuffix = QStringLiteral("pdf")});
    return choice ? choice->fileName : QString();
}

bool QtReportDialogs::setUpPrinter(QWidget* parent, QPrinter& printer, int pages) {
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(tr("Print Report"));
    // The page range offers the report's pages; current page and selection mean nothing here.
    dialog.setMinMax(1, pages);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    return dialog.exec() == QDialog::Accepted;
}
