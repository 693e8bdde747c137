// SPDX-License-Identifier: GPL-3.0-or-later
// Identifiers of the CSF app's pages, pagers and navigator buttons, named as the window names
// its controls. The view model (csf_view_model.h) says which of them are shown.
#pragma once

namespace csf {

// Pages of the main pager TabControl1 (no tab headers; changed only by the program).
enum class MainPage {
    TabItemStart,              // the splash pager (splash pictures, then the start screen)
    Tutorial,                  // the tutorial menu
    TabItemArchive,            // the work pages TabControlWork
    TabItemReferences,         // references, editorial and preface texts
    TabSorelgram,              // the quotient-diagram introduction and the disease pages
    TabBasicDataInterPre,      // the "BASIC Data Interpretations" menu
    TabDifferentialDiagnostic, // the disease-pattern menu
    TabItemHelp,               // the help text
};

// Pages of the splash pager TabControl2, shown while the main pager shows TabItemStart.
enum class SplashPage { TabBildWeiss, TabBildBlau, TabStartScreen };

// The work pages of TabControlWork, in tab order.
enum class WorkPage { TabDaten, TabGraphic, TabVEXA, TabAntibodyIndex, TabComments };
inline constexpr WorkPage kWorkPages[] = {WorkPage::TabDaten, WorkPage::TabGraphic, WorkPage::TabVEXA,
                                          WorkPage::TabAntibodyIndex, WorkPage::TabComments};

// Pages of the comments pager PC_Comments on the "Comments" work page; each holds the text view
// of the same stem (PageTraps holds RE_TRAPS, ...).
enum class CommentPage {
    PageBloodCSFBarrier,
    PageImmunglobulin,
    PageImmunglobulin_2,
    PageIntrathealIgG,
    PagePolyspecific,
    PageBloodContamination,
    PageDiff,
    PageTraps,
};

// Pages of PageControlSorelgram on TabSorelgram: the introduction and one page per disease.
enum class SorelgramPage {
    PageSorelgram,
    PageADL,
    PageMeningitis,
    PageAbscess,
    PageFacial_Nerve,
    PagePolyradiculitis,
    PageHaemorrhage,
    PageHerpes,
    PageLymphoma,
    PageMeningeosis,
    PageMS,
    PageNeuroborreliosis,
    PageSyphilis,
    PageNeurotryp,
    PageTuberculosis,
    PageOportunisticInfection,
    PagePsychiatric,
};

// Buttons of the record navigator MainNavigator.
enum class NavButton { First, Prior, Next, Last, Delete };
inline constexpr NavButton kNavButtons[] = {NavButton::First, NavButton::Prior, NavButton::Next,
                                            NavButton::Last, NavButton::Delete};

// The diagram a work page draws when it becomes the active one (TabControlWorkChange).
enum class PageDiagram { None, IgX, VEXA };

constexpr PageDiagram diagramOf(WorkPage page) {
    return page == WorkPage::TabGraphic ? PageDiagram::IgX
           : page == WorkPage::TabVEXA  ? PageDiagram::VEXA
                                        : PageDiagram::None;
}

} // namespace csf
