// SPDX-License-Identifier: GPL-3.0-or-later
// The window itself: its start, the splash sequence, the menus, saving and closing.
#include "csf_app/shell/csf_main_form.h"
#include "csf_app/shell/shell_text.h"

#include "csf_app/archive/archive_startup.h"
#include "csf_app/archive/before_post.h"
#include "csf_app/archive/data_module.h"
#include "csf_app/archive/record_kind.h"
#include "csf_app/archive/work_record.h"
#include "csf_app/shell/csf_user_dialogs.h"
#include "csf_app/shell/number_box.h"
#include "csf_app/shell/optional_date_edit.h"
#include "csf_app/shell/sorelgram_pages.h"
#include "csf_app/shell/spinora3_accessible_names.h"
#include "csf_app/shell/status_line.h"
#include "csf_app/shell/svg_view.h"
#include "csf_app/shell/text_view.h"
#include "csf_app/teaching/teaching_sorelgram.h"
#include "resources/spinora3/spinora3_resources.h"
#include "svg_render/svg_render.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <iostream>

namespace {

std::string svgResource(std::string_view name) {
    return std::string(spinora3Resources().get(name));
}

} // namespace

TCSFMainForm::TCSFMainForm(csf::Tdm& dm, CsfUserDialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), dm_(dm), dialogs_(dialogs), vm_(dm.TblItem, numbers_) {
    setObjectName(QStringLiteral("CSFMainForm"));
    setWindowTitle(QStringLiteral("Spinora 3"));
    FormCreate();
    applyCsfAccessibility(this);
}

TCSFMainForm::~TCSFMainForm() {
    // Closing the window takes the focus from a box; no handler may run on a half-destroyed form.
    StartTimer->stop();
    for (QObject* child : findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);
}

void TCSFMainForm::FormCreate() {
    grafik_erlaubt = true;
    buildPages();
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    statusBar()->setObjectName(QStringLiteral("StatusLine"));
    statusLine_ = new StatusLine(statusBar());
    showArchiveAccess();
    resize(openingSize(screen()->availableGeometry().size()));

    // Every post completes and recalculates its record.
    dm_.TblItem.setBeforePost(csf::TblItemBeforePost);
    guarded([this] { csf::startArchive(dm_.TblItem, Bsp_arr, CalcEnabled, numbers_); });
    guarded([this] {
        const csf::TextRef start = csf::startText();
        Load_Literatur(*RE_Sorelgram_Interpretation, start.resource);
    });
    guarded([this] {
        setWindowIcon(
            QPixmap::fromImage(toImage(svgr::renderSvg(spinora3Resources().get("Spinora3_Icon"), 256, 256))));
        Image1->setDocument(svgResource("Splash_White"));
        Image2->setDocument(svgResource("Splash_Blue"));
        StartImage->setDocument(svgResource("Start_Background"));
    });

    auto* newPatient = new QAction(tr("New patient"), this);
    newPatient->setObjectName(QStringLiteral("NewPatientShortcut"));
    newPatient->setShortcut(QKeySequence::New);
    newPatient->setShortcutContext(Qt::WindowShortcut);
    addAction(newPatient);
    connect(newPatient, &QAction::triggered, this, menuAction([this] { NewPatientClick(); }));

    StartCounter = 0;
    StartTimer = new QTimer(this);
    StartTimer->setObjectName(QStringLiteral("StartTimer"));
    StartTimer->setInterval(500);
    connect(StartTimer, &QTimer::timeout, this, [this] { StartTimerTimer(); });
    StartTimer->start();
}

QWidget* TCSFMainForm::mainPageWidget(csf::MainPage page) const {
    return mainPages_.value(page);
}

bool TCSFMainForm::succeeds(const std::function<void()>& work) {
    bool done = false;
    guarded([&work, &done] {
        work();
        done = true;
    });
    return done;
}

void TCSFMainForm::guarded(const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& e) {
        dialogs_.showError(this, QString::fromUtf8(e.what()));
    }
    showState();
}

// --- splash and menus ------------------------------------------------------------------------

void TCSFMainForm::StartTimerTimer() {
    StartTimer->stop();
    guarded([this] {
        if (StartCounter < 5) {
            ++StartCounter;
            vm_.setSplashPage(vm_.splashPage() == csf::SplashPage::TabBildWeiss
                                  ? csf::SplashPage::TabBildBlau
                                  : csf::SplashPage::TabBildWeiss);
        } else {
            vm_.setSplashPage(csf::SplashPage::TabStartScreen);
            ++StartCounter;
        }
    });
    TabControl2->repaint();
    if (StartCounter <= 5)
        StartTimer->start();
}

void TCSFMainForm::MenueBtnClick() {
    vm_.MenueBtnClick();
}

void TCSFMainForm::HelpButtonClick() {
    Load_Literatur(*RE_HELP, csf::helpText().resource);
    vm_.HelpButtonClick();
}

void TCSFMainForm::Load_Literatur(TextView& RE, std::string_view resourceName) {
    if (!RE.isEmpty())
        return;
    const std::string_view text = spinora3Resources().get(resourceName);
    RE.setContent(qs(text));
}

std::function<void()> TCSFMainForm::menuAction(std::function<void()> action) {
    return [this, action = std::move(action)] {
        guarded([this, &action] {
            commitPendingEdit();
            action();
        });
    };
}

void TCSFMainForm::commitPendingEdit() {
    // What is being typed belongs to the record on screen; the view changes only after it.
    QWidget* focus = QApplication::focusWidget();
    if (auto* box = qobject_cast<NumberBox*>(focus); box && isAncestorOf(box))
        box->leave();
    if (auto* date = focus ? qobject_cast<OptionalDateEdit*>(focus->parentWidget()) : nullptr;
        date && isAncestorOf(date))
        date->commit();
    nameEdited();
}

void TCSFMainForm::openReferencePage(const csf::ReferenceButton& button) {
    Load_Literatur(*referenceViews_.at(button.pageIndex), button.text.resource);
    vm_.openReferencePage(button);
}

void TCSFMainForm::openTeachingTopic(const csf::BasicDataButton& button) {
    for (const csf::CommentPage page : button.loads()) {
        Load_Literatur(*commentViews_.at(page), csf::commentText(page).text.resource);
    }
    vm_.showExample(button.topic);
}

void TCSFMainForm::openSorelgramPage(const csf::SorelgramButton& button) {
    const SorelgramPages::Page& page = PageControlSorelgram->page(button.page);
    if (button.selectsCommentFirst)
        page.tabs->setCurrentIndex(0);
    Load_Literatur(*page.text, button.text.resource);
    if (page.picture->document().empty())
        page.picture->setDocument(csf::buildTeachingSorelgram(button.picture));
    // A page that selects its text tab first (every page but "Psychiatric Diseases") lets the
    // pending events, the repaint of that tab among them, run before it turns to the picture.
    if (button.selectsCommentFirst)
        QApplication::processEvents();
    vm_.openSorelgramPage(button);
    page.tabs->setCurrentIndex(vm_.sorelgramTab());
}

void TCSFMainForm::showArchiveAccess() {
    if (dm_.saving())
        return;
    // The window system adds the program's name.
    setWindowTitle(dm_.readingOnly() ? tr("Archive open for reading only") : tr("No archive"));
    // In the status line whenever no passing message covers it.
    auto* line = new QLabel(qs(dm_.savingRefusal()), statusBar());
    line->setObjectName(QStringLiteral("ArchiveAccessLine"));
    statusBar()->addWidget(line, 1);
}

void TCSFMainForm::ArchiveBtnClick() {
    if (!dm_.saving()) {
        say(qs(dm_.savingRefusal()));
        return;
    }
    const std::optional<csf::Record> work =
        dm_.TblItem.current() ? std::optional(*dm_.TblItem.current()) : std::nullopt;
    vm_.ArchiveBtnClick();
    unsavedTyping_ = false;
    // What was stored beyond the CSF Data page is named, so that nothing is stored unseen.
    const int antibodies = work ? csf::antibodyResultCount(*work) : 0;
    QString saved = tr("Saved as record %1").arg(numbers_.LastID);
    if (antibodies == 1)
        saved += tr(", with 1 antibody result");
    else if (antibodies > 1)
        saved += tr(", with %1 antibody results").arg(antibodies);
    say(saved);
}

std::optional<csf::Record> TCSFMainForm::workRecord() const {
    if (workView()) {
        const csf::Record* current = dm_.TblItem.current();
        return current ? std::optional<csf::Record>(*current) : std::nullopt;
    }
    for (csf::Record& r : dm_.TblItem.records())
        if (r.asInteger(csf::kRecordKindField) == int(csf::RecordKind::Work))
            return std::move(r);
    return std::nullopt;
}

bool TCSFMainForm::settleWorkRecord(const QString& situation) {
    const std::optional<csf::Record> work = workRecord();
    if (!work || !csf::holdsEnteredValues(*work))
        return true;
    const QString name = qs(work->asString("NAME")).trimmed();
    const QString whose = csf::isPatientName(name.toStdString()) ? tr("The work record \"%1\"").arg(name)
                                                                 : tr("The work record");
    switch (dialogs_.askUnsavedWork(
        this,
        {tr("%1 holds values not saved to the archive. %2").arg(whose, situation), tr("Save to Archive")})) {
    case UnsavedWorkChoice::Cancel:
        return false;
    case UnsavedWorkChoice::SaveToArchive:
        if (!dm_.saving()) {
            say(qs(dm_.savingRefusal())); // the values stay
            return false;
        }
        if (!workView())
            vm_.CornerDiagnosticClick();
        ArchiveBtnClick();
        return true;
    case UnsavedWorkChoice::Discard:
        return true;
    }
    return false;
}

void TCSFMainForm::NewPatientClick() {
    commitPendingEdit();
    if (!settleWorkRecord(tr("Save them before the next patient, or discard them?")))
        return;
    vm_.newPatient();
    unsavedTyping_ = false;
    say(tr("New patient: the work record is empty"));
}

void TCSFMainForm::discardWorkRecord() {
    if (dm_.TblItem.editing())
        dm_.TblItem.cancel();
    vm_.newPatient();
    dm_.TblItem.post();
    unsavedTyping_ = false;
}

QSize TCSFMainForm::openingSize(const QSize& available) {
    // Room for the title bar and the frame, which the window manager adds.
    constexpr int kFrameAllowance = 48;
    return {std::min(500, available.width()), std::min(900, available.height() - kFrameAllowance)};
}

void TCSFMainForm::postPendingEdit() {
    try {
        commitPendingEdit();
        if (dm_.TblItem.editing())
            dm_.TblItem.post();
    } catch (const std::exception& e) {
        std::cerr << "Spinora3: " << e.what() << '\n';
    }
}

UnsavedWorkQuestion TCSFMainForm::unsavedWorkQuestion() const {
    if (workView())
        return {tr("The values of your own interpretation have not been saved."), tr("Save to Archive")};
    const csf::Record* shown = dm_.TblItem.current();
    const QString number = shown ? qs(shown->asString("CSF_ITEM_ID")) : QString();
    const QString record = csf::showsView(dm_.TblItem, csf::RecordKind::Archive)
                               ? tr("archive record %1").arg(number)
                               : tr("example case %1").arg(number);
    return {tr("The changes to %1 have not been saved.").arg(record), tr("Save")};
}

void TCSFMainForm::closeEvent(QCloseEvent* event) {
    // What is being typed counts, also when another window holds the focus for the moment.
    if (auto* box = qobject_cast<NumberBox*>(focusWidget()))
        box->leave();
    guarded([this] { nameEdited(); });
    if (!dm_.saving()) {
        if (unsavedTyping_ &&
            !dialogs_.confirm(this, tr("The values you entered have not been saved, and cannot be: %1\n"
                                       "Close and discard them?")
                                        .arg(qs(dm_.savingRefusal())))) {
            event->ignore();
            return;
        }
        QMainWindow::closeEvent(event);
        return;
    }
    // First the changes to an archive record or example case on screen, then the work record.
    if (unsavedTyping_ && !workView()) {
        switch (dialogs_.askUnsavedWork(this, unsavedWorkQuestion())) {
        case UnsavedWorkChoice::Cancel:
            event->ignore();
            return;
        case UnsavedWorkChoice::SaveToArchive:
            // An edited archive or example record keeps its number.
            if (!succeeds([this] { dm_.TblItem.post(); })) {
                event->ignore();
                return;
            }
            break;
        case UnsavedWorkChoice::Discard:
            guarded([this] { dm_.TblItem.cancel(); });
            break;
        }
    }
    const std::optional<csf::Record> work = workRecord();
    if ((unsavedTyping_ && workView()) || (work && csf::holdsEnteredValues(*work))) {
        switch (
            dialogs_.askUnsavedWork(this, {tr("The values of your own interpretation have not been saved."),
                                           tr("Save to Archive")})) {
        case UnsavedWorkChoice::Cancel:
            event->ignore();
            return;
        case UnsavedWorkChoice::SaveToArchive:
            if (!succeeds([this] {
                    if (!workView())
                        vm_.CornerDiagnosticClick();
                    ArchiveBtnClick();
                })) {
                event->ignore();
                return;
            }
            break;
        case UnsavedWorkChoice::Discard:
            // Nothing of the unsaved work comes back at the next start.
            guarded([this] { discardWorkRecord(); });
            break;
        }
    }
    QMainWindow::closeEvent(event);
}
