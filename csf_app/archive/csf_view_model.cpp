#include "csf_view_model.h"

#include <array>
#include <stdexcept>
#include <string>

namespace csf {

namespace {

// What show_Example(nr, sub) shows: the example record (0 for the first record of the view),
// the visible data pages and the comment pages, the first of which is active.
struct ExampleTopic {
    int nr;
    int sub;
    int example;
    bool daten, graphic, vexa, antibodyIndex;
    std::array<CommentPage, 2> comments;
    int commentCount;
};

using C = CommentPage;
constexpr std::array<ExampleTopic, 10> kTopics{{
    {1, 0, 1, true, true, true, true, {}, 0},
    {2, 0, 2, true, true, false, false, {C::PageBloodCSFBarrier}, 1},
    {3, 0, 3, true, true, true, true, {}, 0},
    {4, 0, 4, true, true, false, false, {C::PageImmunglobulin, C::PageImmunglobulin_2}, 2},
    {4, 1, 4, true, false, false, true, {}, 0},
    {5, 1, 5, true, true, true, true, {C::PageIntrathealIgG}, 1},
    {5, 2, 5, false, false, false, true, {C::PagePolyspecific}, 1},
    {11, 0, 0, false, false, false, false, {C::PageBloodContamination}, 1},
    {12, 0, 0, false, false, false, false, {C::PageDiff}, 1},
    {13, 0, 0, false, false, false, false, {C::PageTraps}, 1},
}};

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
    tag_ = button.page == SorelgramPage::PageSorelgram ? 3 : 1;
    mainPage_ = MainPage::TabSorelgram;
    sorelgramPage_ = button.page;
    sorelgramTab_ = 1; // the picture is seen first
}

void CsfViewModel::openReferencePage(const ReferenceButton& button) {
    tag_ = 2;
    mainPage_ = MainPage::TabItemReferences;
    referencePage_ = button.pageIndex;
}

void CsfViewModel::MenueBtnClick() {
    switch (mainPage_) {
    case MainPage::TabSorelgram:
    case MainPage::TabItemReferences:
        if (tag_ == 1)
            mainPage_ = MainPage::TabDifferentialDiagnostic;
        else if (tag_ == 2)
            showStartScreen();
        else if (tag_ == 3)
            mainPage_ = MainPage::Tutorial;
        return;
    case MainPage::TabDifferentialDiagnostic:
    case MainPage::TabBasicDataInterPre:
        mainPage_ = MainPage::Tutorial;
        return;
    case MainPage::TabItemArchive:
        if (table_.filterText() == kExampleFilter) {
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
void CsfViewModel::enterView(std::string_view filter) {
    table_.setFiltered(false);
    table_.setFilterText(std::string(filter));
    table_.setFiltered(true);
}

void CsfViewModel::showDataPages() {
    workPages_ = kDataPages;
    commentPages_.clear();
    activeComment_.reset();
}

void CsfViewModel::CornerDiagnosticClick() {
    enterView(kWorkFilter);
    if (table_.recordCount() > 0) {
        table_.edit();
    } else {
        table_.append();
        table_.setInteger("Satzart", 3);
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
    enterView(kArchiveFilter);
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
    table_.setInteger("Satzart", 1);
    table_.setInteger("CSF_ITEM_ID", numbers_.get_NextID());
    table_.post();
    if (table_.recordCount() > 0) {
        table_.edit();
    } else {
        table_.append();
        table_.setInteger("Satzart", 3);
    }
}

void CsfViewModel::show_Example(int nr, int sub) {
    const ExampleTopic* topic = nullptr;
    for (const ExampleTopic& t : kTopics)
        if (t.nr == nr && t.sub == sub)
            topic = &t;
    if (!topic)
        throw std::invalid_argument("No teaching topic " + std::to_string(nr) + ", " + std::to_string(sub) +
                                    ".");

    panelAI_ = false;
    enterView(kExampleFilter);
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
