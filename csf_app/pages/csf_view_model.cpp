// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/pages/csf_view_model.h"

#include "csf_app/archive/work_record.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace csf {

namespace {

// What a teaching topic shows: the example record (0 for the first record of the view), the
// visible data pages and the comment pages, the first of which is active. nr and sub number
// the topic for show_Example.
struct ExampleTopic {
    TeachingTopic topic;
    int nr;
    int sub;
    int example;
    bool daten, graphic, vexa, antibodyIndex;
    std::array<CommentPage, 2> comments;
    int commentCount;
};

using C = CommentPage;
using T = TeachingTopic;
// clang-format off
constexpr std::array<ExampleTopic, 10> kTopics{{
    {T::NormalCsf,             1,  0, 1, true,  true,  true,  true,  {}, 0},
    {T::BarrierDysfunction,    2,  0, 2, true,  true,  false, false, {C::PageBloodCSFBarrier}, 1},
    {T::BacterialProcess,      3,  0, 3, true,  true,  true,  true,  {}, 0},
    {T::ImmunoglobulinPattern, 4,  0, 4, true,  true,  false, false, {C::PageImmunglobulin, C::PageImmunglobulin_2}, 2},
    {T::AcuteAntibodyResponse, 4,  1, 4, true,  false, false, true,  {}, 0},
    {T::IntrathecalIgG,        5,  1, 5, true,  true,  true,  true,  {C::PageIntrathealIgG}, 1},
    {T::PolyspecificResponse,  5,  2, 5, false, false, false, true,  {C::PagePolyspecific}, 1},
    {T::BloodContamination,    11, 0, 0, false, false, false, false, {C::PageBloodContamination}, 1},
    {T::DifferentialCellCount, 12, 0, 0, false, false, false, false, {C::PageDiff}, 1},
    {T::InterpretationTraps,   13, 0, 0, false, false, false, false, {C::PageTraps}, 1},
}};
// clang-format on

const std::set<WorkPage> kDataPages{WorkPage::TabDaten, WorkPage::TabGraphic, WorkPage::TabVEXA,
                                    WorkPage::TabAntibodyIndex};

} // namespace

CsfViewModel::CsfViewModel(ArchiveTable& table, RecordNumbers& numbers)
    : table_(table), numbers_(numbers), workPages_(kDataPages) {}

void CsfViewModel::showStartScreen() {
    splashPage_ = SplashPage::TabStartScreen;
    mainPage_ = MainPage::TabItemStart;
}

void CsfViewModel::CornerButton14Click() {
    panelAI_ = false;
    mainPage_ = MainPage::TabBasicDataInterPre;
}

void CsfViewModel::openSorelgramPage(const SorelgramButton& button) {
    menuReturn_ =
        button.page == SorelgramPage::PageSorelgram ? MenuReturn::Tutorial : MenuReturn::DiseaseMenu;
    mainPage_ = MainPage::TabSorelgram;
    sorelgramPage_ = button.page;
    sorelgramTab_ = 1; // the picture is seen first
}

void CsfViewModel::openReferencePage(const ReferenceButton& button) {
    menuReturn_ = MenuReturn::StartScreen;
    mainPage_ = MainPage::TabItemReferences;
    referencePage_ = button.pageIndex;
}

void CsfViewModel::MenueBtnClick() {
    switch (mainPage_) {
    case MainPage::TabSorelgram:
    case MainPage::TabItemReferences:
        switch (menuReturn_) {
        case MenuReturn::DiseaseMenu:
            mainPage_ = MainPage::TabDifferentialDiagnostic;
            break;
        case MenuReturn::StartScreen:
            showStartScreen();
            break;
        case MenuReturn::Tutorial:
            mainPage_ = MainPage::Tutorial;
            break;
        case MenuReturn::None:
            break;
        }
        return;
    case MainPage::TabDifferentialDiagnostic:
    case MainPage::TabBasicDataInterPre:
        mainPage_ = MainPage::Tutorial;
        return;
    case MainPage::TabItemArchive:
        if (table_.filterText() == viewFilter(RecordKind::Example)) {
            mainPage_ = MainPage::TabBasicDataInterPre;
            return;
        }
        break;
    default:
        break;
    }
    showStartScreen();
}

// Clearing the flag ends a pending edit under the view in force; then the new view is on,
// on its first record.
void CsfViewModel::enterView(RecordKind kind) {
    table_.setFiltered(false);
    table_.setFilterText(std::string(viewFilter(kind)));
    table_.setFiltered(true);
}

void CsfViewModel::showDataPages() {
    workPages_ = kDataPages;
    commentPages_.clear();
    activeComment_.reset();
}

void CsfViewModel::CornerDiagnosticClick() {
    enterView(RecordKind::Work);
    if (table_.recordCount() > 0) {
        table_.edit();
    } else {
        table_.append();
        setRecordKind(table_, RecordKind::Work);
        table_.setInteger("CSF_ITEM_ID", numbers_.get_NextID());
    }
    panelAI_ = true;
    navigator_ = false;
    saveToArchive_ = true;
    showDataPages();
    activeWorkPage_ = WorkPage::TabDaten;
    mainPage_ = MainPage::TabItemArchive;
}

void CsfViewModel::CornerArchiveClick() {
    activeWorkPage_ = WorkPage::TabDaten;
    enterView(RecordKind::Archive);
    saveToArchive_ = false;
    panelAI_ = false;
    navButtons_ = {NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last, NavButton::Delete};
    navigator_ = true;
    showDataPages();
    activeWorkPage_ = WorkPage::TabGraphic;
    mainPage_ = MainPage::TabItemArchive;
}

void CsfViewModel::ArchiveBtnClick() {
    if (!table_.editing())
        table_.edit();
    // A save that fails changes nothing: the work record and the next number stay as they were,
    // so no later move stores it unasked.
    const Record work = *table_.current();
    const RecordNumbers numbers = numbers_;
    try {
        setRecordKind(table_, RecordKind::Archive);
        table_.setInteger("CSF_ITEM_ID", numbers_.get_NextID());
        table_.post();
    } catch (...) {
        numbers_ = numbers;
        if (table_.editing())
            table_.modify([&work](Record& r) { r = work; });
        throw;
    }
    if (table_.recordCount() > 0) {
        table_.edit();
    } else {
        table_.append();
        setRecordKind(table_, RecordKind::Work);
    }
}

void CsfViewModel::newPatient() {
    CornerDiagnosticClick();
    table_.modify([](Record& r) { r = emptiedForNextPatient(r); });
    // Stored at once, so that nothing of the patient before comes back, not even after a close
    // that discards the pending edit.
    table_.post();
    table_.edit();
}

void CsfViewModel::show_Example(int nr, int sub) {
    const auto* topic = std::find_if(kTopics.begin(), kTopics.end(),
                                     [nr, sub](const ExampleTopic& t) { return t.nr == nr && t.sub == sub; });
    if (topic == kTopics.end())
        throw std::invalid_argument("No teaching topic " + std::to_string(nr) + ", " + std::to_string(sub) +
                                    ".");
    showExample(topic->topic);
}

void CsfViewModel::showExample(TeachingTopic which) {
    const auto* topic = std::find_if(kTopics.begin(), kTopics.end(),
                                     [which](const ExampleTopic& t) { return t.topic == which; });
    if (topic == kTopics.end())
        throw std::logic_error("A teaching topic without its pages.");
    panelAI_ = false;
    enterView(RecordKind::Example);
    if (topic->example > 0)
        table_.locate("CSF_ITEM_ID", Value{static_cast<std::int32_t>(topic->example)});
    saveToArchive_ = false;
    navButtons_ = {NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last};
    navigator_ = true;

    workPages_.clear();
    const std::array<std::pair<bool, WorkPage>, 4> shown{
        {{topic->daten, WorkPage::TabDaten},
         {topic->graphic, WorkPage::TabGraphic},
         {topic->vexa, WorkPage::TabVEXA},
         {topic->antibodyIndex, WorkPage::TabAntibodyIndex}}};
    for (const auto& [on, page] : shown)
        if (on)
            workPages_.insert(page);
    commentPages_ = {topic->comments.begin(), topic->comments.begin() + topic->commentCount};
    activeComment_.reset();
    if (topic->commentCount > 0) {
        workPages_.insert(WorkPage::TabComments);
        activeComment_ = topic->comments[0];
    }

    if (workPages_.contains(WorkPage::TabDaten))
        activeWorkPage_ = WorkPage::TabDaten;
    for (WorkPage preferred : {WorkPage::TabGraphic, WorkPage::TabAntibodyIndex, WorkPage::TabComments})
        if (workPages_.contains(preferred)) {
            activeWorkPage_ = preferred;
            break;
        }
    mainPage_ = MainPage::TabItemArchive;
}

} // namespace csf
