// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/ui/main_form.h"

#include "cohort_stats/core/cohort_files.h"
#include "cohort_stats/core/diagram_refresh.h"
#include "cohort_stats/core/import_report.h"
#include "cohort_stats/core/table_export.h"
#include "cohort_stats/core/text_rules.h"
#include "cohort_stats/core/workbook/workbook_writer.h"
#include "cohort_stats/graphic/cohort_graphic.h"
#include "cohort_stats/ui/background_save.h"
#include "cohort_stats/ui/cohort_grid.h"
#include "cohort_stats/ui/cohort_model.h"
#include "cohort_stats/ui/diagram_legend.h"
#include "cohort_stats/ui/diagram_view.h"
#include "cohort_stats/ui/help_form.h"
#include "cohort_stats/ui/import_progress.h"
#include "cohort_stats/ui/info_page.h"
#include "cohort_stats/ui/locale_grouping.h"
#include "cohort_stats/ui/statistics_page.h"
#include "cohort_stats/ui/symbol_icons.h"
#include "cohort_stats/ui/vexa_accessible_names.h"
#include "cohort_stats/ui/vexa_user_dialogs.h"
#include "desktop_access/focus_style.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The diagram is at least this wide; on a small screen the grid's columns come first.
constexpr int kDiagramWidth = 270;
// The window opens wide enough for the diagram to be this wide beside the grid, if the screen allows.
constexpr int kPreferredDiagramWidth = 381;
// More failing rows than this are reported in one box instead of one box per row.
constexpr std::size_t kRowsInSeparateBoxes = 10;
// At most this many failing rows are listed in that one box.
constexpr std::size_t kRowsListed = 25;

// The two file types of "Save to Excel", in this order, with the extension each adds to a bare name.
struct ExcelType {
    const char* filter;
    const char* extension;
};
constexpr ExcelType kExcelTypes[] = {{"Microsoft Excel 97-2003 [*.xls] (*.xls)", ".xls"},
                                     {"Microsoft Excel 2007 [*.xlsx] (*.xlsx)", ".xlsx"}};

QStringList excelFilters() {
    QStringList filters;
    for (const ExcelType& type : kExcelTypes) {
        filters << QString::fromLatin1(type.filter);
    }
    return filters;
}

// The name with the extension of the chosen type (counted from 1) when it has none.
QString withExcelExtension(const QString& name, int filterIndex) {
    if (!QFileInfo(name).suffix().isEmpty() || filterIndex < 1 || filterIndex > int(std::size(kExcelTypes))) {
        return name;
    }
    return name + QString::fromLatin1(kExcelTypes[filterIndex - 1].extension);
}

// Qt's name filters for a filter text of pairs "Description|*.a;*.b|...": the masks go into the
// parentheses of each description, separated by blanks.
QStringList nameFilters(const QString& filter) {
    const QStringList items = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < items.size(); i += 2) {
        QString description = items[i];
        const qsizetype open = description.indexOf(QLatin1Char('('));
        description = description.left(open < 0 ? description.size() : open).trimmed();
        filters << description + QStringLiteral(" (") +
                       QString(items[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters;
}

bool inside(const QWidget* widget, const QWidget* ancestor) {
    for (; widget != nullptr; widget = widget->parentWidget()) {
        if (widget == ancestor) {
            return true;
        }
    }
    return false;
}

std::filesystem::path localPath(const QString& name) {
    return std::filesystem::path(name.toStdString());
}

} // namespace

const QString TMainForm::kExtensionMessage =
    QStringLiteral("An extension must be specifed to indicate\r the file format.");

const QString TMainForm::kUnsavedQuestion =
    QStringLiteral("The table holds rows that were typed or changed and not saved to Excel.\rSave them "
                   "before they are lost?");

const QString TMainForm::kStopLoadingQuestion = QStringLiteral("Stop loading and close?");

QString TMainForm::overwriteQuestion(const QString& Filename) {
    return QStringLiteral("File ") + Filename + QStringLiteral(" exists.\r") + QStringLiteral(" Overwrite ?");
}

TMainForm::TMainForm(VexaUserDialogs& dialogs, std::filesystem::path programFolder, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs), programFolder_(std::move(programFolder)),
      model_(std::make_unique<CohortModel>(table_)) {
    setObjectName("MainForm");
    setWindowTitle(QStringLiteral("VEX-A-Statistics"));
    setWindowIcon(QIcon(programIcon(256)));
    setFont(QFont(QStringLiteral("Tahoma"), font().pointSize()));
    setAcceptDrops(true);

    pages_ = new QTabWidget(this);
    pages_->setObjectName("pgc1");
    infoPage_ = new InfoPage(pages_);
    cohortPage_ = createCohortPage();
    helpPage_ = new QWidget(pages_);
    helpPage_->setObjectName("HelpSheet");
    auto* helpLayout = new QVBoxLayout(helpPage_);
    helpLayout->setContentsMargins(0, 0, 0, 0);
    pages_->addTab(infoPage_, QStringLiteral("Info"));
    pages_->addTab(cohortPage_, QStringLiteral("VEXA"));
    auto* statistics = new StatisticsPage(table_, *model_, dialogs_, pages_);
    connect(statistics, &StatisticsPage::reported, this, &TMainForm::report);
    pages_->addTab(statistics, QStringLiteral("Statistics"));
    pages_->addTab(helpPage_, QStringLiteral("Help"));
    // The pages scroll when the screen is smaller than they can shrink to (a large scale factor on
    // a small screen), so that the window never has to be larger than the screen.
    auto* scroller = new QScrollArea(this);
    scroller->setObjectName("PagesScroller");
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setWidget(pages_);
    setCentralWidget(scroller);
    statusBar()->setObjectName("stat1");
    statusBar()->setSizeGripEnabled(true);
    statusBar()->installEventFilter(this);

    connect(model_.get(), &CohortModel::inputRefused, this, &TMainForm::showInputRefused,
            Qt::QueuedConnection);
    connect(model_.get(), &CohortModel::tableChanged, this, &TMainForm::followTable);
    connect(grid_, &CohortGrid::reported, this, &TMainForm::report);
    for (const auto& [keys, handler] :
         {std::pair{QKeySequence(QKeySequence::Undo), &TMainForm::undo},
          std::pair{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &TMainForm::redo},
          std::pair{QKeySequence(Qt::CTRL | Qt::Key_Y), &TMainForm::redo}}) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, handler);
    }
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (now != nullptr && inside(old, grid_) && !inside(now, grid_)) {
            JvDBGrid1Exit();
        }
    });
    FormCreate();
    openAtUsefulSize();
    applyVexaAccessibility(this);
}

TMainForm::~TMainForm() = default;

QWidget* TMainForm::createCohortPage() {
    auto* sheet = new QWidget(pages_);
    sheet->setObjectName("VEXASheet");
    grid_ = new CohortGrid(*model_, dialogs_, sheet);
    diagramView_ = new DiagramView(sheet);
    diagramView_->setMinimumWidth(kDiagramWidth);

    auto* panel = new QWidget(sheet);
    panel->setObjectName("ButtonPanel");
    auto* buttons = new QHBoxLayout(panel);
    buttons->setContentsMargins(4, 4, 4, 4);
    addButton(panel, "BitBtn1", QStringLiteral("Activate selected"), &TMainForm::BitBtn1Click);
    addButton(panel, "BitBtn2", QStringLiteral("Deactivate selected"), &TMainForm::BitBtn2Click);
    addButton(panel, "BitBtn3", QStringLiteral("Save to Excel"), &TMainForm::BitBtn3Click,
              QKeySequence(Qt::CTRL | Qt::Key_S));
    addButton(panel, "LoadExcelBtn", QStringLiteral("load Excelfile "), &TMainForm::LoadExcelBtnClick,
              QKeySequence(Qt::CTRL | Qt::Key_O));
    addButton(panel, "GrafikAktBtn", QStringLiteral("Graphic refresh"), &TMainForm::GrafikAktBtnClick);
    addButton(panel, "GrafikSaveBtn", QStringLiteral("Save Graphic"), &TMainForm::GrafikSaveBtnClick,
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    buttons->addStretch(1);

    auto* filter = new QLineEdit(sheet);
    quickFilter_ = filter;
    filter->setObjectName("QuickFilter");
    filter->setPlaceholderText(tr("Filter by ID or group"));
    filter->setClearButtonEnabled(true);
    connect(filter, &QLineEdit::textChanged, grid_, &CohortGrid::setQuickFilter);
    filterCount_ = new QLabel(sheet);
    filterCount_->setObjectName("FilterCount");
    // The view drops its rows before the table does: both are heard.
    for (const QAbstractItemModel* rows : {static_cast<QAbstractItemModel*>(model_.get()), grid_->model()}) {
        for (const auto change : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
            connect(rows, change, this, &TMainForm::showFilterCount);
        }
        connect(rows, &QAbstractItemModel::modelReset, this, &TMainForm::showFilterCount);
        connect(rows, &QAbstractItemModel::layoutChanged, this, &TMainForm::showFilterCount);
    }
    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(filter, 1);
    filterRow->addWidget(filterCount_);
    auto* gridPane = new QWidget(sheet);
    auto* gridColumn = new QVBoxLayout(gridPane);
    gridColumn->setContentsMargins(0, 0, 0, 0);
    gridColumn->setSpacing(2);
    gridColumn->addLayout(filterRow);
    gridColumn->addWidget(grid_, 1);

    // The person may move the border; a wider window widens the diagram.
    gridAndDiagram_ = new QSplitter(Qt::Horizontal, sheet);
    gridAndDiagram_->setObjectName("GridAndDiagram");
    gridAndDiagram_->setChildrenCollapsible(false);
    gridAndDiagram_->addWidget(gridPane);
    gridAndDiagram_->addWidget(withLegend(diagramView_, new DiagramLegend(table_, *model_, sheet), sheet));
    gridAndDiagram_->setStretchFactor(0, 0);
    gridAndDiagram_->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(gridAndDiagram_, 1);
    layout->addWidget(panel);
    return sheet;
}

// Wide enough for every shown column of the grid beside the diagram, as far as the screen allows,
// and never larger than the screen's free area. The grid starts with the width of its columns,
// the diagram takes the rest.
void TMainForm::openAtUsefulSize() {
    constexpr int kFrameWidth = 16;
    constexpr int kFrameHeight = 48;
    constexpr int kUsefulHeight = 700;
    const QSize available = screen()->availableGeometry().size() - QSize(kFrameWidth, kFrameHeight);
    const int gridWidth = grid_->shownColumnsWidth();
    const int wanted = gridWidth + kPreferredDiagramWidth + kFrameWidth;
    resize(std::min(available.width(), std::max(996, wanted)),
           std::min(available.height(), std::max(448 + statusBar()->sizeHint().height(), kUsefulHeight)));
    gridAndDiagram_->setSizes({gridWidth, kDiagramWidth});
}

void TMainForm::addButton(QWidget* panel, const char* name, const QString& caption,
                          void (TMainForm::*handler)(), const QKeySequence& shortcut) {
    auto* button = new QPushButton(caption, panel);
    button->setObjectName(name);
    panel->layout()->addWidget(button);
    connect(button, &QPushButton::clicked, this, handler);
    if (!shortcut.isEmpty()) {
        // Reached from anywhere in the window; a click on the button does the same.
        auto* keys = new QShortcut(shortcut, this);
        connect(keys, &QShortcut::activated, button, &QPushButton::click);
        button->setToolTip(
            QStringLiteral("%1 (%2)").arg(caption.trimmed(), shortcut.toString(QKeySequence::NativeText)));
    }
}

void TMainForm::startAction() {
    statusBar()->clearMessage();
}

void TMainForm::report(const QString& text) {
    statusBar()->showMessage(text);
}

void TMainForm::showFilterCount() {
    filterCount_->setText(tr("%1 of %2 rows").arg(grid_->shownRows()).arg(model_->rowCount()));
}

void TMainForm::undo() {
    startAction();
    grid_->leaveGrid();
    QUndoStack& steps = model_->undoStack();
    if (steps.canUndo()) {
        const QString step = steps.undoText();
        steps.undo();
        report(tr("Undone: %1").arg(step));
    }
}

void TMainForm::redo() {
    startAction();
    grid_->leaveGrid();
    QUndoStack& steps = model_->undoStack();
    if (steps.canRedo()) {
        const QString step = steps.redoText();
        steps.redo();
        report(tr("Redone: %1").arg(step));
    }
}

// Every committed change of the table shows in the diagram at once. Rows that cannot be drawn are named
// in the status bar; the boxes come with a load, "Graphic refresh" and (de)activation.
void TMainForm::followTable(const std::vector<std::size_t>& rows) {
    guarded([&] {
        updateDiagram(rows);
        const std::vector<std::string> messages = diagramView_->rows().messages();
        if (!messages.empty()) {
            report(tr("%n active rows cannot be drawn, first: %1", nullptr, int(messages.size()))
                       .arg(QString::fromStdString(messages.front())));
        }
    });
}

void TMainForm::FormCreate() {
    pages_->setCurrentWidget(infoPage_);
    guarded([this] { cohort::loadTemplate(table_); });
    finishLoad();
    guarded([this] { cohort::writeExampleFiles(programFolder_, cohort::userDataFolder()); });
}

bool TMainForm::guarded(const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const std::exception& error) {
        dialogs_.showError(this, QString::fromUtf8(error.what()));
        return false;
    }
}

// After every load the diagram shows the table as it is now: an empty or failed load leaves no
// symbol of an earlier cohort on screen.
void TMainForm::finishLoad() {
    model_->reload();
    model_->markSaved();
    grid_->hideReservedColumns();
    grid_->showStoredOrder();
    guarded([this] { rebuildDiagram(); });
    if (table_.isOpen()) {
        grid_->moveToRow(0);
    }
    grid_->fitNumberColumns();
}

void TMainForm::showInputRefused(int column, const QString& text) {
    const QString field = model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    const std::string refusal =
        cohort::typedNumberRefusal(text.trimmed().toStdString(), localeDigitGrouping());
    const QString message = tr("%1; \"%2\" keeps its value.").arg(QString::fromStdString(refusal), field);
    report(message);
    // Another dialog is open (the action that closed the editor asks something): the status bar says it.
    if (QApplication::activeModalWidget() == nullptr) {
        dialogs_.showMessage(this, message);
    }
}

void TMainForm::rebuildDiagram() {
    const QString separator = QLocale().decimalPoint();
    diagramView_->showAll(table_, separator.size() == 1 ? separator.at(0).toLatin1() : '.');
    reportRowErrors(diagramView_->rows().messages());
}

// Rows deleted or added move the others; the diagram then reads every row.
void TMainForm::updateDiagram(const std::vector<std::size_t>& changed) {
    diagramView_->showRows(table_, changed);
}

void TMainForm::reportRowErrors(const std::vector<std::string>& messages) {
    if (messages.size() <= kRowsInSeparateBoxes) {
        for (const std::string& message : messages) {
            dialogs_.showError(this, QString::fromStdString(message));
        }
        return;
    }
    QString text = tr("%1 active rows cannot be drawn:").arg(messages.size());
    for (std::size_t i = 0; i < std::min(messages.size(), kRowsListed); ++i) {
        text += QLatin1Char('\n') + QString::fromStdString(messages[i]);
    }
    if (messages.size() > kRowsListed) {
        text += QLatin1Char('\n') + tr("... and %1 more").arg(messages.size() - kRowsListed);
    }
    dialogs_.showError(this, text);
}

void TMainForm::JvDBGrid1Exit() {
    grid_->leaveGrid();
}

bool TMainForm::mayDiscardUnsavedRows() {
    grid_->leaveGrid();
    if (!model_->hasUnsavedChanges()) {
        return true;
    }
    switch (dialogs_.askUnsaved(this, kUnsavedQuestion)) {
    case VexaUserDialogs::UnsavedAnswer::Save:
        return saveToExcel();
    case VexaUserDialogs::UnsavedAnswer::Discard:
        return true;
    case VexaUserDialogs::UnsavedAnswer::Cancel:
        break;
    }
    return false;
}

void TMainForm::LoadExcelBtnClick() {
    startAction();
    loadExcelFile();
}

void TMainForm::loadExcelFile() {
    if (!mayDiscardUnsavedRows()) {
        return;
    }
    const QString name = dialogs_.openFileName(this);
    if (!name.isEmpty()) {
        importAndShow({name});
    }
}

void TMainForm::loadFiles(const QStringList& files) {
    startAction();
    if (!importing_ && !files.isEmpty() && mayDiscardUnsavedRows()) {
        importAndShow(files);
    }
}

// The table holds the rows of every file, or, when one cannot be read or the person stops reading,
// none at all. The files are read on a worker thread into a table of their own, which takes the place
// of the window's table in one step.
void TMainForm::importAndShow(const QStringList& files) {
    model_->resetWith([this] { table_.close(); });
    quickFilter_->clear(); // a filter of the rows before does not belong to the rows to come
    importing_ = true;
    stopLoading_ = false;
    cohortPage_->setEnabled(false);
    ImportOutcome outcome = importFiles(files, this, &stopLoading_);
    cohortPage_->setEnabled(true);
    importing_ = false;
    if (stopLoading_) {
        // The person closed the window while the files were read: nothing is kept, the window goes.
        finishLoad();
        close();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (outcome.end == ImportOutcome::End::Completed) {
        model_->resetWith([&] { table_ = std::move(outcome.table); });
    }
    finishLoad();
    QApplication::restoreOverrideCursor();
    switch (outcome.end) {
    case ImportOutcome::End::Failed:
        report(tr("Nothing was loaded: %1").arg(outcome.failure));
        dialogs_.showError(this, outcome.failure);
        return;
    case ImportOutcome::End::Stopped:
        report(tr("Loading was stopped; nothing was loaded."));
        return;
    case ImportOutcome::End::Completed:
        break;
    }
    // Loaded from the command line, the desktop or a drop, the window may still show its Info page.
    pages_->setCurrentWidget(cohortPage_);
    const cohort::ImportReport imported = cohort::importReport(outcome.files);
    importSummary_ = QString::fromStdString(imported.summary);
    if (!imported.details.empty()) {
        importSummary_ += QStringLiteral("\n\n") + QString::fromStdString(imported.details);
    }
    report(QString::fromStdString(imported.summary));
    statusBar()->setToolTip(tr("Click for the whole report of the last load"));
    if (!imported.details.empty()) {
        dialogs_.showMessage(this, QString::fromStdString(imported.details));
    }
}

void TMainForm::GrafikAktBtnClick() {
    refreshDiagram();
}

void TMainForm::refreshDiagram() {
    startAction();
    grid_->leaveGrid();
    guarded([this] { rebuildDiagram(); });
}

void TMainForm::setSelectedActive(bool active) {
    startAction();
    grid_->leaveGrid();
    const std::vector<std::size_t> selected = grid_->selectedRowsInOrder();
    std::size_t changed = 0;
    guarded([&] { changed = model_->setActive(selected, active); });
    if (const auto current = table_.current()) {
        grid_->moveToRow(static_cast<int>(*current));
    }
    report(active ? tr("%n rows activated", nullptr, int(changed))
                  : tr("%n rows deactivated", nullptr, int(changed)));
    reportRowErrors(diagramView_->rows().messages());
}

void TMainForm::BitBtn1Click() {
    setSelectedActive(true);
}

void TMainForm::BitBtn2Click() {
    setSelectedActive(false);
}

void TMainForm::BitBtn3Click() {
    saveToExcel();
}

bool TMainForm::saveToExcel() {
    startAction();
    grid_->leaveGrid();
    const auto choice =
        dialogs_.saveFileName(this, QStringLiteral("Save to Excel"), excelFilters(), {}, true);
    if (!choice) {
        return false;
    }
    const QString name = withExcelExtension(choice->fileName, choice->filterIndex);
    // The dialog asked about the name as typed; a name completed here is asked about now.
    if (name != choice->fileName && QFileInfo::exists(name) &&
        !dialogs_.confirm(this, overwriteQuestion(name))) {
        return false;
    }
    return DoExport(name);
}

// Written on a worker thread from a copy of the table, as "Save Graphic" does: after 300 ms a progress
// dialog offers Cancel, and a cancelled or failed save leaves the file that was there.
bool TMainForm::DoExport(const QString& Filename) {
    const std::filesystem::path path = localPath(Filename);
    if (!cohort::formatForExtension(path)) {
        // Refused at once, with the export's own message.
        return guarded([&] { cohort::DoExport(table_, path); });
    }
    auto copy = std::make_shared<cohort::ExcelMemTable>(cohort::snapshotForExport(table_));
    auto note = std::make_shared<std::string>();
    const BackgroundSave saved = saveInBackground(
        Filename, [copy, note, path] { return cohort::exportedWorkbookBytes(*copy, path, *note); }, this,
        QStringLiteral("Save to Excel"));
    if (!table_.rows().empty()) {
        table_.moveTo(table_.rowCount() - 1); // as the export leaves it, on the last row
        grid_->moveToRow(static_cast<int>(table_.rowCount() - 1));
    }
    switch (saved.end) {
    case BackgroundSave::End::Written:
        if (!note->empty()) {
            statusBar()->showMessage(QString::fromStdString(*note));
        }
        model_->markSaved();
        report(tr("%n rows saved to %1", nullptr, int(copy->rowCount())).arg(Filename));
        return true;
    case BackgroundSave::End::Cancelled:
        report(tr("Saving to Excel was cancelled; %1 was not written.").arg(Filename));
        return false;
    case BackgroundSave::End::Failed:
        dialogs_.showError(this, saved.failure);
        return false;
    }
    return false;
}

QString TMainForm::GraphicTypeChange(const QString& Filename, int FilterIndex) const {
    return QFileInfo(Filename).completeBaseName() + cohort::Filter_Ext(cohort::graphicFilter(), FilterIndex);
}

void TMainForm::GrafikSaveBtnClick() {
    saveGraphic();
}

void TMainForm::saveGraphic() {
    startAction();
    grid_->leaveGrid();
    const QString filter = cohort::graphicFilter();
    const auto choice = dialogs_.saveFileName(
        this, QStringLiteral("Save Graphic"), nameFilters(filter),
        [this](const QString& name, int index) { return GraphicTypeChange(name, index); }, false);
    if (!choice) {
        return;
    }
    QString fileName = choice->fileName;
    if (QFileInfo(fileName).suffix().isEmpty()) {
        if (choice->filterIndex < 2) {
            dialogs_.showMessage(this, kExtensionMessage);
            return;
        }
        fileName += cohort::Filter_Ext(filter, choice->filterIndex);
    }
    if (QFileInfo::exists(fileName) && !dialogs_.confirm(this, overwriteQuestion(fileName))) {
        return;
    }
    // The rows as they are now, copied: the table may change while the file is written.
    auto rows = std::make_shared<const cohort::DiagramRows>(diagramView_->rows());
    const BackgroundSave saved = saveInBackground(
        fileName,
        [rows, fileName] {
            const std::string document = cohort::savesDocument(fileName) ? rows->document() : std::string();
            return cohort::diagramFile(document, rows->symbols(), fileName);
        },
        this, QStringLiteral("Save Graphic"));
    switch (saved.end) {
    case BackgroundSave::End::Written:
        report(tr("The graphic was saved to %1").arg(fileName));
        break;
    case BackgroundSave::End::Cancelled:
        report(tr("Saving the graphic was cancelled; %1 was not written.").arg(fileName));
        break;
    case BackgroundSave::End::Failed:
        dialogs_.showError(this, saved.failure);
        break;
    }
}

void TMainForm::FMHelpContainerCreateFMXForm(THelpForm* form) {
    showHelpForm(form);
}

void TMainForm::showHelpForm(THelpForm* form) {
    form->setParent(helpPage_);
    form->setWindowFlags(Qt::Widget);
    helpPage_->layout()->addWidget(form);
    a11y::showFocusClearly(form); // placed after the window's own controls were set up
    form->load_Help();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (importing_) {
        // The files being read are not yet the window's: stopping them loses nothing. The window
        // closes once the worker has stopped.
        event->ignore();
        if (!stopLoading_ && dialogs_.confirm(this, kStopLoadingQuestion)) {
            stopLoading_ = true;
        }
        return;
    }
    if (mayDiscardUnsavedRows()) {
        event->accept();
    } else {
        event->ignore();
    }
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == statusBar() && event->type() == QEvent::MouseButtonRelease && !importSummary_.isEmpty()) {
        dialogs_.showMessage(this, importSummary_);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!urls.isEmpty() &&
        std::all_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); })) {
        event->acceptProposedAction();
    }
}

void TMainForm::dropEvent(QDropEvent* event) {
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls()) {
        files << url.toLocalFile();
    }
    event->acceptProposedAction();
    pages_->setCurrentWidget(cohortPage_);
    loadFiles(files);
}
