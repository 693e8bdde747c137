// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/shell/report_action.h"

#include "csf_app/archive/archive_table.h"
#include "csf_app/archive/record_kind.h"
#include "csf_app/calc/recalculation.h"
#include "csf_app/report/report_pdf.h"
#include "csf_app/shell/csf_data_page.h"
#include "csf_app/shell/csf_user_dialogs.h"
#include "csf_app/shell/focus_return.h"
#include "csf_app/shell/report_dialogs.h"
#include "csf_app/shell/report_settings.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QDir>
#include <QImage>
#include <QLocale>
#include <QMainWindow>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>

#include <algorithm>
#include <stdexcept>

namespace {

// Printers often report 600 or 1200 dpi; the pages are drawn at no more than this and scaled.
constexpr int kMaxPrintDpi = 300;

// The layout that holds `widget` among the layouts of `layout`, with the widget's index in it.
QBoxLayout* boxLayoutOf(QLayout* layout, QWidget* widget) {
    if (!layout)
        return nullptr;
    if (auto* box = qobject_cast<QBoxLayout*>(layout); box && box->indexOf(widget) >= 0)
        return box;
    for (int i = 0; i < layout->count(); ++i)
        if (QBoxLayout* found = boxLayoutOf(layout->itemAt(i)->layout(), widget))
            return found;
    return nullptr;
}

QString suggestedFileName(const csf::Record& record, bool notYetArchived) {
    const int number = notYetArchived ? 0 : record.asInteger("CSF_ITEM_ID");
    const QString name =
        number > 0 ? QStringLiteral("CSF report %1.pdf").arg(number) : QStringLiteral("CSF report.pdf");
    return QDir::home().filePath(name);
}

report::ReportInput reportInput(const csf::Record& record, const ReportSettings& settings,
                                bool notYetArchived) {
    // The window writes numbers in the user's locale, as the findings line on the data page shows.
    const bool otherSeparator = QLocale().decimalPoint() != QStringLiteral(".");
    return {record, settings.lab, settings.kappaCutoff, report::todayText(), notYetArchived, otherSeparator};
}

} // namespace

ReportAction::ReportAction(csf::ArchiveTable& table, CsfUserDialogs& errors, CsfDataPage* dataPage,
                           QWidget* workArea)
    : QObject(workArea), table_(table), errors_(errors), workArea_(workArea),
      ownDialogs_(std::make_unique<QtReportDialogs>()), dialogs_(ownDialogs_.get()) {
    ReportBtn = new QPushButton(QStringLiteral("Report…"), dataPage);
    ReportBtn->setObjectName(QStringLiteral("ReportBtn"));
    ReportBtn->setToolTip(QStringLiteral("Save the report of this record as PDF, or print it (Ctrl+P)"));
    if (QBoxLayout* bar = boxLayoutOf(dataPage->layout(), dataPage->ArchiveBtn))
        bar->insertWidget(bar->indexOf(dataPage->ArchiveBtn), ReportBtn);
    connect(ReportBtn, &QPushButton::clicked, this, &ReportAction::ReportBtnClick);

    ReportShortcut = new QAction(QStringLiteral("Report…"), workArea);
    ReportShortcut->setObjectName(QStringLiteral("ReportShortcut"));
    ReportShortcut->setShortcut(QKeySequence::Print);
    // Wherever the focus is while the work pages are shown, the top bar's "Menue" included.
    ReportShortcut->setShortcutContext(Qt::WindowShortcut);
    workArea->addAction(ReportShortcut);
    connect(ReportShortcut, &QAction::triggered, this, &ReportAction::ReportBtnClick);
}

ReportAction::~ReportAction() = default;

void ReportAction::ReportBtnClick() {
    const FocusReturn focusReturn;
    // A box being typed into is left first, so its rule has written the record.
    if (QWidget* focus = QApplication::focusWidget(); focus && workArea_->isAncestorOf(focus))
        focus->clearFocus();
    try {
        const csf::Record* current = table_.current();
        if (!current)
            throw std::runtime_error("There is no record to report.");
        csf::Record record = *current;
        csf::recalculateRecord(record);
        switch (dialogs_->chooseOutput(workArea_->window())) {
        case ReportDialogs::Output::SavePdf:
            savePdf(record);
            break;
        case ReportDialogs::Output::Print:
            print(record);
            break;
        case ReportDialogs::Output::Cancel:
            break;
        }
    } catch (const std::exception& e) {
        errors_.showError(workArea_->window(), QString::fromUtf8(e.what()));
    }
}

bool ReportAction::notYetArchived() const {
    return csf::showsView(table_, csf::RecordKind::Work);
}

void ReportAction::savePdf(const csf::Record& record) {
    const QString path =
        dialogs_->pdfFileName(workArea_->window(), suggestedFileName(record, notYetArchived()));
    if (path.isEmpty())
        return;
    report::writeReportPdf(reportInput(record, readReportSettings(), notYetArchived()), path.toStdString());
    if (auto* window = qobject_cast<QMainWindow*>(workArea_->window()))
        window->statusBar()->showMessage(tr("Report saved as %1").arg(QDir::toNativeSeparators(path)));
}

void ReportAction::print(const csf::Record& record) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setFullPage(true); // the report keeps its own margins
    if (!dialogs_->setUpPrinter(workArea_->window(), printer))
        return;
    const int dpi = std::min(printer.resolution(), kMaxPrintDpi);
    const std::vector<report::PageImage> pages =
        report::renderReportPages(reportInput(record, readReportSettings(), notYetArchived()), dpi);
    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error("The printer cannot be started.");
    const QRectF paper = printer.pageLayout().fullRectPixels(printer.resolution());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0 && !printer.newPage())
            throw std::runtime_error("The printer cannot start a new page.");
        const report::PageImage& p = pages[i];
        const QImage image(p.pixels.data(), p.width, p.height, p.stride, QImage::Format_ARGB32_Premultiplied);
        painter.drawImage(QRectF(QPointF(0, 0), paper.size()), image);
    }
    if (!painter.end())
        throw std::runtime_error("The report could not be printed.");
}
