// SPDX-License-Identifier: GPL-3.0-or-later
// TCSFMainForm: the one window of the CSF app. It builds the pages (csf_main_form_pages.cpp),
// runs the splash sequence and the menus (csf_main_form.cpp), binds the controls of the work
// pages to the current record of the archive table (csf_main_form_binding.cpp) and, after every
// event, shows the view model's state and the derivation of the current record
// (csf_main_form_state.cpp). Every decision about values, views and pages comes from the
// libraries; the window only shows their state and passes on its events.
#pragma once

#include "csf_app/archive/example_cases.h"
#include "csf_app/archive/record_numbers.h"
#include "csf_app/calc/antibodies.h"
#include "csf_app/calc/entry_rules.h"
#include "csf_app/calc/quotients.h"
#include "csf_app/calc/record_derivation.h"
#include "csf_app/pages/csf_view_model.h"
#include "csf_app/shell/csf_user_dialogs.h"

#include <QMainWindow>
#include <QMap>
#include <functional>
#include <map>
#include <optional>

namespace csf {
class Tdm;
}
class IndicesBlock;
class LabExchangeAction;
class MenuPage;
class NumberBox;
class OptionalDateEdit;
class QCloseEvent;
class QPushButton;
class QStackedWidget;
class QTimer;
class QWidget;
class ReportAction;
class SorelgramPages;
class StatusLine;
class SvgView;
class TextPager;
class TextView;
class CsfUserDialogs;
class WorkPages;

class TCSFMainForm : public QMainWindow {
    Q_OBJECT
public:
    // The data module has loaded the archive before; the window writes the example cases into
    // it, sets the record numbers and starts the splash sequence. The controls are found by
    // their object names ("MenueBtn", "TabControlWork", the splash timer "StartTimer" ...).
    TCSFMainForm(csf::Tdm& dm, CsfUserDialogs& dialogs, QWidget* parent = nullptr);
    ~TCSFMainForm() override;

    QWidget* mainPageWidget(csf::MainPage page) const;
    // Posts the pending edit of the shown record, the box being typed in included, without a
    // question: the program is being ended from outside (SIGTERM) and what was typed counts.
    // A failure is written to standard error, since no dialog may wait for an answer now.
    void postPendingEdit();
    // The ticks of the splash timer so far.
    int startCounter() const { return StartCounter; }

    // Handlers of the window's own controls.
    void StartTimerTimer();
    void MenueBtnClick();
    void HelpButtonClick();
    void TabControlWorkChange();
    void ArchiveBtnClick();
    // "New patient" (Ctrl+N, the start menu, the CSF Data page): the work view with an empty work
    // record, after asking what to do with the values the work record holds.
    void NewPatientClick();
    // The size the window opens with on a screen of the given available size: 500 × 900
    // where it fits, smaller where it does not.
    static QSize openingSize(const QSize& available);

    // "Import results…" (and dropped message files) and "Send findings…" of the data page.
    LabExchangeAction* LabExchange = nullptr;

protected:
    // Closing with unsaved values in the work record asks what to do with them.
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void buildPages();
    void buildStartPage();
    void buildMenuPages();
    void buildTextPages();
    void bindWorkPages();

    // Loads a text view once from the named text resource (names without regard to case).
    void Load_Literatur(TextView& RE, std::string_view resourceName);

    // What a menu button does, run as one event (see guarded).
    std::function<void()> menuAction(std::function<void()> action);
    void openReferencePage(const csf::ReferenceButton& button);
    void openTeachingTopic(const csf::BasicDataButton& button);
    void openSorelgramPage(const csf::SorelgramButton& button);

    // Bindings of the work pages. changed: the user changed the value of the box left.
    void analyteLeft(csf::Analyte analyte, bool quotientTyped, bool changed);
    // Says in the status line what a rule did beyond forming the quotient; typedQ: the quotient
    // the user just typed.
    void reportEntry(csf::Analyte analyte, const csf::EntryResult& result, std::optional<double> typedQ,
                     bool changed);
    void boxLeft(NumberBox* box, csf::FieldName field, bool changed);
    void qspecLeft(const csf::Antibody& antibody, NumberBox* box, bool changed);
    void nameEdited();
    // The name `typed` over `before` in the work view, whose record holds values: asks whether
    // it is another patient, and if so what becomes of the values before the record is emptied
    // for it. False when the person cancels and the name stays `before`.
    bool overTypedByAnotherPatient(const QString& before, const QString& typed);
    void dateEdited(OptionalDateEdit* edit, csf::FieldName field);
    void navigatorClicked(csf::NavButton button);
    void writeField(csf::FieldName field, NumberBox* box);
    void setAlbColour(bool red);
    // The record the work pages show: the current one, none while the archive list's search
    // matches nothing.
    const csf::Record* shownRecord() const;
    // The work record: the pending one in the work view, else the first stored one; none if none.
    // A copy: the table reads stored records afresh, so a pointer into them would not last.
    std::optional<csf::Record> workRecord() const;
    // Asks what to do with the values of the work record, `situation` saying why; true when the
    // values may go (saved or discarded), false when the person cancels.
    bool settleWorkRecord(const QString& situation);
    // The work record emptied and stored, the pending edit of any other record dropped.
    void discardWorkRecord();
    // Whether the work view is on: the only view whose boxes take typing.
    bool workView() const;
    // The question on closing with unsaved values, in the words of the record on screen.
    UnsavedWorkQuestion unsavedWorkQuestion() const;
    void say(const QString& text);

    // Shows the view model's state and the current record in the controls.
    void showState();
    void showRecord();
    // The current record, read from the archive; none when it cannot be read, which the status line
    // then says (the window is drawn outside any handler that could report it).
    const csf::Record* readableCurrent();
    void showWorkPages();
    // Without an archive to save to: says so in the title and the status line, once at the start.
    void showArchiveAccess();
    // The Ig(X) and VEXA diagrams of the derived record (empty diagrams without a record).
    void showDiagrams(const csf::RecordDerivation* derived);
    // Commits the box being typed into and the name to the record on screen, before the view,
    // the record or the window changes.
    void commitPendingEdit();
    // Runs one event's work; an error ends it and is shown in the general error report. The
    // controls show the state afterwards in either case.
    void guarded(const std::function<void()>& work);
    // guarded() that says whether the work ended without an error.
    bool succeeds(const std::function<void()>& work);

    // Controls, named as their objects.
    QPushButton* MenueBtn;
    QPushButton* HelpButton;
    QStackedWidget* TabControl1;
    QStackedWidget* TabControl2;
    SvgView* Image1;
    SvgView* Image2;
    QWidget* TabStartScreen;
    SvgView* StartImage;
    MenuPage* StartMenu;
    MenuPage* Tutorial;
    WorkPages* TabControlWork;
    IndicesBlock* indicesBlock_; // the findings line of the CSF Data page
    ReportAction* reportAction_ = nullptr;
    TextPager* PageControlReferenz;
    SorelgramPages* PageControlSorelgram;
    MenuPage* TabBasicDataInterPre;
    MenuPage* TabDifferentialDiagnostic;
    TextView* RE_Sorelgram_Interpretation;
    TextView* RE_HELP;
    QTimer* StartTimer;
    int StartCounter = 0;
    bool CalcEnabled = false;

    csf::Tdm& dm_;
    CsfUserDialogs& dialogs_;
    csf::RecordNumbers numbers_;
    csf::ExampleTable Bsp_arr{};
    csf::CsfViewModel vm_;
    // Diagrams are drawn once the pages are built.
    bool grafik_erlaubt = false;
    bool applying_ = false;
    // The inputs of the diagrams shown.
    csf::IgxInputs igxShown_;
    csf::VexaInputs vexaShown_;
    // The user changed values of the pending record that no post has stored yet.
    bool unsavedTyping_ = false;
    // The box marked by a rule that could not form its quotient.
    NumberBox* ruleMarked_ = nullptr;
    // The record the controls show (view, ID, state), to drop marks when another is shown.
    QString shownRecord_;
    StatusLine* statusLine_ = nullptr;

    QMap<csf::MainPage, QWidget*> mainPages_;
    // The text views of the comment pages and of the pages of PageControlReferenz (by index).
    std::map<csf::CommentPage, TextView*> commentViews_;
    std::map<int, TextView*> referenceViews_;
    // Entry-page boxes bound to record fields, by field name.
    std::vector<std::pair<csf::FieldName, NumberBox*>> fieldBoxes_;
};
