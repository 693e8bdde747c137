// SPDX-License-Identifier: GPL-3.0-or-later
// The view model of the CSF app's pages: which page each pager shows, which work pages and
// comment pages are visible and active, whether "Save to Archive", the navigator (and which of
// its buttons) and the antibody panel Panel_AI are shown or enabled, where "Menue" leads, and
// the operations of the start-page, tutorial and work-page buttons that change them, together
// with their effect on the archive table (views, work record, record numbers).
//
// The window binds its controls to this state: after each operation it shows mainPage() (and
// splashPage() on TabItemStart), makes the pages of visibleWorkPages() visible, activates
// activeWorkPage() (drawing the diagramOf() that page), and so on. Texts are loaded by the
// window (text_catalogue.h) before it calls the operation of a button. A value typed into a
// control of a browsing view (the name field in the archive or example view) is written with
// table.edit() and a setter of the table; the next move or view change posts it.
#pragma once

#include "csf_app/archive/archive_table.h"
#include "csf_app/archive/record_kind.h"
#include "csf_app/archive/record_numbers.h"
#include "csf_app/pages/csf_pages.h"
#include "csf_app/pages/teaching_topic.h"
#include "csf_app/pages/text_catalogue.h"

#include <optional>
#include <set>

namespace csf {

// Where "Menue" returns to from TabSorelgram and TabItemReferences (the main pager's tag).
enum class MenuReturn {
    None,        // no text page opened yet
    DiseaseMenu, // from a disease page
    StartScreen, // from "References", "Editorial" or "Preface"
    Tutorial,    // from the quotient-diagram introduction
};

class CsfViewModel {
public:
    // The model works on the archive table TblItem and the record-number counter; both must
    // outlive it. Before any operation: the main pager on TabItemStart showing TabBildWeiss,
    // no menu return, the four data pages visible with "CSF Data" active, "Comments" hidden,
    // navigator and "Save to Archive" hidden, Panel_AI enabled.
    CsfViewModel(ArchiveTable& table, RecordNumbers& numbers);

    // --- state ------------------------------------------------------------------------------
    MainPage mainPage() const { return mainPage_; }
    SplashPage splashPage() const { return splashPage_; }
    MenuReturn menuReturn() const { return menuReturn_; }

    const std::set<WorkPage>& visibleWorkPages() const { return workPages_; }
    WorkPage activeWorkPage() const { return activeWorkPage_; }
    // The comment pages the current topic made visible, and the active one (the comments pager
    // shows no tabs, so only the active page is seen). Nothing when "Comments" is hidden.
    const std::set<CommentPage>& visibleCommentPages() const { return commentPages_; }
    std::optional<CommentPage> activeCommentPage() const { return activeComment_; }

    SorelgramPage activeSorelgramPage() const { return sorelgramPage_; }
    // Selected tab of the active Sorelgram page's two-tab control (0 the text, 1 the picture).
    int sorelgramTab() const { return sorelgramTab_; }
    // Active page index of PageControlReferenz.
    int referencePage() const { return referencePage_; }

    bool saveToArchiveVisible() const { return saveToArchive_; }
    bool navigatorVisible() const { return navigator_; }
    const std::set<NavButton>& navigatorButtons() const { return navButtons_; }
    bool panelAIEnabled() const { return panelAI_; }

    // --- start screen and menus -------------------------------------------------------------
    // The start screen: TabStartScreen in the splash pager, TabItemStart in the main pager.
    void showStartScreen();
    // The splash timer's page changes.
    void setSplashPage(SplashPage page) { splashPage_ = page; }
    // "Tutorial" of the start page.
    void CornerTutorialClick() { mainPage_ = MainPage::Tutorial; }
    // "Deasease related Data patterns" (and a click on its caption line): the disease menu.
    void CornerButton10Click() { mainPage_ = MainPage::TabDifferentialDiagnostic; }
    // "Basic Data Interpretations": disables Panel_AI and shows its menu page.
    void CornerButton14Click();
    // A disease button or the quotient-diagram introduction, after its text is loaded: "Menue"
    // then returns to the disease menu or the tutorial; shows its page with the picture tab.
    void openSorelgramPage(const SorelgramButton& button);
    // "References", "Editorial" or "Preface", after its text is loaded: "Menue" then returns
    // to the start screen.
    void openReferencePage(const ReferenceButton& button);
    // "Help", after the help text is loaded.
    void HelpButtonClick() { mainPage_ = MainPage::TabItemHelp; }
    // "Menue": back to the menu the current page belongs to.
    void MenueBtnClick();

    // --- views of the archive table ---------------------------------------------------------
    // "Own interpretations": the work view on the first work record, appending a numbered one
    // when there is none.
    void CornerDiagnosticClick();
    // "Archive": the archive view on the first archive record, navigator with Delete.
    void CornerArchiveClick();
    // "Save to Archive": the current work record becomes an archive record with a new number;
    // the work view then edits the next work record or a new unnumbered one.
    void ArchiveBtnClick();
    // "New patient": the work view on the work record emptied for the next patient, stored at
    // once (the archive names it by its count) and edited again.
    void newPatient();
    // The example view for a teaching topic, after the texts of its comment pages are loaded.
    void showExample(TeachingTopic topic);
    // The same by the topic's number nr in variant sub (1,0 2,0 3,0 4,0 4,1 5,1 5,2 11,0 12,0
    // 13,0). Throws std::invalid_argument for any other pair.
    void show_Example(int nr, int sub);
    // A click on a work-page tab.
    void setActiveWorkPage(WorkPage page) { activeWorkPage_ = page; }

private:
    void enterView(RecordKind kind);
    void showDataPages();

    ArchiveTable& table_;
    RecordNumbers& numbers_;
    MainPage mainPage_ = MainPage::TabItemStart;
    SplashPage splashPage_ = SplashPage::TabBildWeiss;
    MenuReturn menuReturn_ = MenuReturn::None;
    std::set<WorkPage> workPages_;
    WorkPage activeWorkPage_ = WorkPage::TabDaten;
    std::set<CommentPage> commentPages_;
    std::optional<CommentPage> activeComment_;
    SorelgramPage sorelgramPage_ = SorelgramPage::PageSorelgram;
    int sorelgramTab_ = 0;
    int referencePage_ = 0;
    bool saveToArchive_ = false;
    bool navigator_ = false;
    std::set<NavButton> navButtons_;
    bool panelAI_ = true;
};

} // namespace csf
