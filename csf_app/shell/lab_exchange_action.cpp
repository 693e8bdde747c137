// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/shell/lab_exchange_action.h"

#include "csf_app/archive/archive_table.h"
#include "csf_app/archive/record_kind.h"
#include "csf_app/calc/record_derivation.h"
#include "csf_app/interchange/fhir_results.h"
#include "csf_app/interchange/hl7_message.h"
#include "csf_app/interchange/hl7_results.h"
#include "csf_app/interchange/interchange_error.h"
#include "csf_app/report/report_pdf.h"
#include "csf_app/shell/csf_data_page.h"
#include "csf_app/shell/lab_exchange_dialogs.h"
#include "csf_app/shell/report_settings.h"
#include "safe_file/safe_file.h"

#include <QBoxLayout>
#include <QDateTime>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QUrl>

#include <stdexcept>

namespace {

QSettings settings() {
    return QSettings(QStringLiteral("Spinora3"), QStringLiteral("Spinora3"));
}

// The local codes of the [import] section, as the library reads an INI text.
interchange::CodeMap localCodes() {
    QSettings s(QStringLiteral("Spinora3"), QStringLiteral("Spinora3"));
    s.beginGroup(QStringLiteral("import"));
    std::string text = "[import]\n";
    for (const QString& code : s.childKeys())
        text += code.toStdString() + "=" + s.value(code).toString().toStdString() + "\n";
    return interchange::CodeMap::fromSettingsText(text);
}

std::string readMessage(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("Cannot read \"" + path.toStdString() +
                                 "\": " + file.errorString().toStdString());
    if (file.size() > static_cast<qint64>(interchange::kMaxHl7MessageBytes))
        throw std::runtime_error("\"" + path.toStdString() +
                                 "\" is larger than a laboratory message may be.");
    const QByteArray bytes = file.readAll();
    return bytes.toStdString();
}

interchange::LabMessage parseMessage(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    const bool json = first != std::string::npos && text[first] == '{';
    return json ? interchange::readFhirResults(text) : interchange::readHl7Results(text);
}

// The fields holding a value (present: above 0.01), which an import as a new patient must not
// overwrite; empty when there are none. The label alone is no reason to refuse: entering the work
// view may have given an empty work record its count-based name.
std::string heldValues(const csf::Record& record) {
    std::string held;
    for (const interchange::TypedField& f : interchange::typedFields())
        if (record.asDouble(f.field) > 0.01)
            held += (held.empty() ? "" : ", ") + csf::tblItemFields()[f.field.index()].name;
    return held;
}

void say(QWidget* workArea, const QString& text) {
    if (auto* window = qobject_cast<QMainWindow*>(workArea->window()))
        window->statusBar()->showMessage(text);
}

} // namespace

LabExchangeAction::LabExchangeAction(csf::ArchiveTable& table, CsfDataPage* dataPage, QWidget* workArea,
                                     std::function<void(std::function<void()>)> run,
                                     std::function<void()> openWorkView)
    : QObject(workArea), table_(table), workArea_(workArea), run_(std::move(run)),
      openWorkView_(std::move(openWorkView)), ownDialogs_(std::make_unique<QtLabExchangeDialogs>()),
      dialogs_(ownDialogs_.get()) {
    LabBtn = new QPushButton(tr("Lab"), dataPage);
    LabBtn->setObjectName(QStringLiteral("LabBtn"));
    LabBtn->setToolTip(tr("Results from the laboratory system in, findings out (HL7 v2 or FHIR); a result "
                          "file can also be dropped onto the work pages"));
    auto* menu = new QMenu(LabBtn);
    ImportAction = menu->addAction(tr("Import results…"), this, &LabExchangeAction::ImportBtnClick);
    ImportAction->setObjectName(QStringLiteral("ImportAction"));
    SendAction = menu->addAction(tr("Send findings…"), this, &LabExchangeAction::SendBtnClick);
    SendAction->setObjectName(QStringLiteral("SendAction"));
    LabBtn->setMenu(menu);
    // The caption and the menu's arrow stay whole when the window is narrow.
    LabBtn->setMinimumWidth(LabBtn->fontMetrics().horizontalAdvance(LabBtn->text()) +
                            LabBtn->fontMetrics().height() * 3);
    // Beside "Save to Archive", in the button bar of the data page.
    for (QBoxLayout* bar : dataPage->findChildren<QBoxLayout*>())
        if (bar->indexOf(dataPage->ArchiveBtn) >= 0) {
            bar->insertWidget(bar->indexOf(dataPage->ArchiveBtn), LabBtn);
            break;
        }
    workArea->setAcceptDrops(true);
    workArea->installEventFilter(this);
}

LabExchangeAction::~LabExchangeAction() = default;

void LabExchangeAction::ImportBtnClick() {
    const QString path = dialogs_->messageFile(workArea_->window());
    if (!path.isEmpty())
        importFile(path);
}

void LabExchangeAction::importFile(const QString& path) {
    run_([this, &path] {
        interchange::ImportPlan plan;
        try {
            plan = interchange::planImport(parseMessage(readMessage(path)), localCodes());
        } catch (const interchange::InterchangeError& e) {
            throw std::runtime_error("\"" + QDir::toNativeSeparators(path).toStdString() + "\": " + e.what());
        }
        // Only an archive or work record can take the values in; an example case never changes.
        const bool ownRecord =
            csf::showsView(table_, csf::RecordKind::Archive) || csf::showsView(table_, csf::RecordKind::Work);
        const csf::Record* shown = ownRecord ? table_.current() : nullptr;
        const interchange::ShownComparison comparison =
            shown ? interchange::compareWithShown(plan, *shown) : interchange::ShownComparison{};
        if (!dialogs_->acceptImport(workArea_->window(), plan, comparison))
            return;
        if (comparison.match == interchange::ShownMatch::SameSample) {
            if (!table_.editing())
                table_.edit();
            for (const interchange::FieldChange& c : comparison.changes)
                table_.setValue(c.field, c.incoming);
            say(workArea_, tr("Values taken into the shown record: %1").arg(comparison.changes.size()));
            return;
        }
        if (!csf::showsView(table_, csf::RecordKind::Work))
            openWorkView_();
        const csf::Record* work = table_.current();
        if (!work || !table_.editing())
            throw std::runtime_error("The work record cannot be opened.");
        if (const std::string held = heldValues(*work); !held.empty())
            throw std::runtime_error(
                "The work record holds values that are not archived yet (" + held +
                "). Save them to the archive (or clear them) before importing a new patient; "
                "nothing was taken.");
        table_.modify([&plan](csf::Record& r) {
            for (int i = 0; i < csf::tbl_item::kFieldCount; ++i)
                if (!std::holds_alternative<std::monostate>(plan.record.value(i)))
                    r.setValue(i, plan.record.value(i));
        });
        say(workArea_, tr("Values imported as a new patient: %1. Check them and save to the archive.")
                           .arg(plan.taken.size()));
    });
}

void LabExchangeAction::SendBtnClick() {
    run_([this] {
        const csf::Record* current = table_.current();
        if (!current)
            throw std::runtime_error("There is no record whose findings could be sent.");
        const ReportSettings report = readReportSettings();
        const csf::RecordDerivation derivation = csf::deriveRecord(*current, report.kappaCutoff);
        if (!derivation.calcError.empty())
            throw std::runtime_error("The record cannot be recalculated: " + derivation.calcError);
        const QString folder = settings().value(QStringLiteral("export/folder"), QDir::homePath()).toString();
        const QString name = QStringLiteral("CSF findings ") +
                             QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        const LabExchangeDialogs::FindingFile file = dialogs_->findingFile(workArea_->window(), folder, name);
        if (file.path.isEmpty())
            return;
        const interchange::FindingExport finding = interchange::findingExport(
            derivation, report::reportPdf({derivation, report.lab, report::todayText()}));
        const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss"));
        const std::string text =
            file.format == LabExchangeDialogs::FindingFormat::Fhir
                ? interchange::writeFhirResults(finding, (stamp + file.path).toStdString())
                : interchange::writeHl7Results(
                      finding, {stamp.toStdString(), "SP3" + stamp.toStdString(), {}, {}, {}});
        safe_file::writeFile(file.path.toStdString(), text);
        say(workArea_, tr("Findings (preliminary) written to %1").arg(QDir::toNativeSeparators(file.path)));
    });
}

bool LabExchangeAction::eventFilter(QObject* watched, QEvent* event) {
    if (watched == workArea_ && (event->type() == QEvent::DragEnter || event->type() == QEvent::Drop)) {
        auto* drop = static_cast<QDropEvent*>(event);
        const QList<QUrl> urls = drop->mimeData()->urls();
        if (urls.size() != 1 || !urls.front().isLocalFile())
            return false;
        drop->acceptProposedAction();
        if (event->type() == QEvent::Drop)
            importFile(urls.front().toLocalFile());
        return true;
    }
    return QObject::eventFilter(watched, event);
}
