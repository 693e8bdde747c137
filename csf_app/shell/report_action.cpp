// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/shell/report_action.h"

#include "csf_app/archive/archive_table.h"
#include "csf_app/archive/record_kind.h"
#include "csf_app/report/report_pdf.h"
#include "csf_app/shell/csf_data_page.h"
#include "csf_app/shell/csf_user_dialogs.h"
#include "csf_app/shell/focus_return.h"
#include "csf_app/shell/report_dialogs.h"
#include "csf_app/shell/report_printing.h"
#include "csf_app/shell/report_settings.h"

#include <QAction>
#include <QBoxLayout>
#include <QDir>
#include <QLocale>
#include <QMainWindow>
#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>

#include <stdexcept>
#include <utility>

namespace {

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

report::ReportInput reportInput(const csf::RecordDerivation& derivation, const ReportSettings& settings,
                                bool notYetArchived) {
    // The window writes numbers in the user's locale, as the findings line on the data page shows.
    const bool otherSeparator = QLocale().decimalPoint() != QStringLiteral(".");
    return {derivation, settings.lab, report::todayText(), notYetArchived, otherSeparator};
}

} // namespace

ReportAction::ReportAction(csf::ArchiveTable& table, CsfUserDialogs& errors, CsfDataPage* dataPage,
                           QWidget* workArea, std::function<void()> commitPendingEdit)
    : QObject(workArea), table_(table), errors_(errors), workArea_(workArea),
      commitPendingEdit_(std::move(commitPendingEdit)), ownDialogs_(std::make_unique<QtReportDialogs>()),
      dialogs_(ownDialogs_.get()) {
    ReportBtn = new QPushButton(QStringLiteral("Report…"), dataPage);
    ReportBtn->setObjectName(QStringLiteral("ReportBtn"));
    ReportBtn->setToolTip(QStringLiteral("Save the report of this record as PDF, or print it (Ctrl+P)"));
    ReportBtn->setMinimumWidth(ReportBtn->sizeHint().width()); // never cut to "eport."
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
    try {
        // What is being typed is written into the record by its rule first, as for any command.
        commitPendingEdit_();
        const csf::Record* current = table_.current();
        if (!current)
            throw std::runtime_error("There is no record to report.");
        const ReportSettings settings = readReportSettings();
        const csf::RecordDerivation derived = csf::deriveRecord(*current, settings.kappaCutoff);
        if (!derived.calcError.empty())
            throw std::runtime_error(derived.calcError);
        switch (dialogs_->chooseOutput(workArea_->window())) {
        case ReportDialogs::Output::SavePdf:
            savePdf(reportInput(derived, settings, notYetArchived()));
            break;
        case ReportDialogs::Output::Print:
            print(reportInput(derived, settings, notYetArchived()));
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

void ReportAction::savePdf(const report::ReportInput& input) {
    const QString path = dialogs_->pdfFileName(
        workArea_->window(), suggestedFileName(input.derivation.record, input.notYetArchived));
    if (path.isEmpty())
        return;
    report::writeReportPdf(input, path.toStdString());
    showStatus(tr("Report saved as %1").arg(QDir::toNativeSeparators(path)));
}

void ReportAction::print(const report::ReportInput& input) {
    const int pages = report::reportPageCount(input);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setFullPage(true); // the report keeps its own margins
    printer.setDocName(QStringLiteral("CSF report"));
    printer.setFromTo(1, pages);
    if (!dialogs_->setUpPrinter(workArea_->window(), printer, pages))
        return;
    const report::PaperLayout paper = paperLayoutOf(printer, pages);
    const QString target = printReport(printer, input, paper);
    const auto printed = paper.pages.size();
    const QString count = printed == 1 ? tr("1 page") : tr("%1 pages").arg(printed);
    showStatus(
        tr("Report printed to %1: %2 on %3").arg(target, count, printer.pageLayout().pageSize().name()));
}

void ReportAction::showStatus(const QString& message) {
    if (auto* window = qobject_cast<QMainWindow*>(workArea_->window()))
        window->statusBar()->showMessage(message);
}
