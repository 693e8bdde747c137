// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/shell/report_printing.h"

#include <QDir>
#include <QPageLayout>
#include <QPrinter>

namespace {

const char* sidesOf(const QPrinter& printer) {
    switch (printer.duplex()) {
    case QPrinter::DuplexNone:
        return "one-sided";
    case QPrinter::DuplexShortSide:
        return "two-sided-short-edge";
    case QPrinter::DuplexLongSide:
    case QPrinter::DuplexAuto:
        break;
    }
    return "two-sided-long-edge";
}

} // namespace

report::PaperLayout paperLayoutOf(const QPrinter& printer) {
    const QRectF paper = printer.pageLayout().fullRect(QPageLayout::Point);
    report::PaperLayout layout{.width = paper.width(), .height = paper.height()};
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        layout.firstPage = printer.fromPage();
        layout.lastPage = printer.toPage();
    }
    return layout;
}

report::PrintJob printJobOf(const QPrinter& printer) {
    report::PrintJob job{printer.printerName().toStdString(), printer.docName().toStdString(), {}};
    job.options.emplace_back("copies", std::to_string(std::max(1, printer.copyCount())));
    job.options.emplace_back("multiple-document-handling", printer.collateCopies()
                                                               ? "separate-documents-collated-copies"
                                                               : "separate-documents-uncollated-copies");
    job.options.emplace_back("sides", sidesOf(printer));
    job.options.emplace_back("media", printer.pageLayout().pageSize().key().toStdString());
    job.options.emplace_back("print-color-mode",
                             printer.colorMode() == QPrinter::GrayScale ? "monochrome" : "color");
    return job;
}

QString printReport(const QPrinter& printer, const report::ReportInput& input) {
    const report::PaperLayout paper = paperLayoutOf(printer);
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        report::writeReportPdf(input, printer.outputFileName().toStdString(), paper);
        return QDir::toNativeSeparators(printer.outputFileName());
    }
    report::submitPdf(printJobOf(printer), report::reportPdf(input, paper));
    return printer.printerName();
}
