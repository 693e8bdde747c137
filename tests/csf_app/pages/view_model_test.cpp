// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/archive_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace csf::test {
namespace {

using W = WorkPage;
using C = CommentPage;
using N = NavButton;
using R = MenuReturn;

using ViewModelTest = DataFolderTest;

TEST_F(ViewModelTest, ExampleTopicsShowTheirRecordPagesAndComments) {
    struct Case {
        int nr, sub;
        int record; // CSF_ITEM_ID of the current record
        std::set<W> pages;
        std::set<C> comments;
        std::optional<C> activeComment;
        W active;
    };
    // clang-format off
    const Case cases[] = {
        {1, 0, 1, {W::TabDaten, W::TabGraphic, W::TabVEXA, W::TabAntibodyIndex}, {}, {}, W::TabGraphic},
        {2, 0, 2, {W::TabDaten, W::TabGraphic, W::TabComments}, {C::PageBloodCSFBarrier}, C::PageBloodCSFBarrier,
         W::TabGraphic},
        {3, 0, 3, {W::TabDaten, W::TabGraphic, W::TabVEXA, W::TabAntibodyIndex}, {}, {}, W::TabGraphic},
        {4, 0, 4, {W::TabDaten, W::TabGraphic, W::TabComments}, {C::PageImmunglobulin, C::PageImmunglobulin_2},
         C::PageImmunglobulin, W::TabGraphic},
        {4, 1, 4, {W::TabDaten, W::TabAntibodyIndex}, {}, {}, W::TabAntibodyIndex},
        {5, 1, 5, {W::TabDaten, W::TabGraphic, W::TabVEXA, W::TabAntibodyIndex, W::TabComments},
         {C::PageIntrathealIgG}, C::PageIntrathealIgG, W::TabGraphic},
        {5, 2, 5, {W::TabAntibodyIndex, W::TabComments}, {C::PagePolyspecific}, C::PagePolyspecific,
         W::TabAntibodyIndex},
        {11, 0, 1, {W::TabComments}, {C::PageBloodContamination}, C::PageBloodContamination, W::TabComments},
        {12, 0, 1, {W::TabComments}, {C::PageDiff}, C::PageDiff, W::TabComments},
        {13, 0, 1, {W::TabComments}, {C::PageTraps}, C::PageTraps, W::TabComments},
    };
    // clang-format on
    App app(archive());
    // One program run through all topics: nothing of one topic may stay for the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nr) + "," + std::to_string(c.sub));
        app.view.show_Example(c.nr, c.sub);
        EXPECT_EQ(app.table().current()->asInteger("CSF_ITEM_ID"), c.record);
        EXPECT_EQ(app.view.visibleWorkPages(), c.pages);
        EXPECT_EQ(app.view.visibleCommentPages(), c.comments);
        EXPECT_EQ(app.view.activeCommentPage(), c.activeComment);
        EXPECT_EQ(app.view.activeWorkPage(), c.active);
        EXPECT_EQ(app.view.mainPage(), MainPage::TabItemArchive);
        EXPECT_EQ(app.table().filterText(), "Satzart = 2");
        EXPECT_TRUE(app.table().filtered());
        EXPECT_EQ(app.table().recordCount(), 5);
        EXPECT_FALSE(app.view.saveToArchiveVisible());
        EXPECT_TRUE(app.view.navigatorVisible());
        EXPECT_EQ(app.view.navigatorButtons(), (std::set<N>{N::First, N::Prior, N::Next, N::Last}));
        EXPECT_FALSE(app.view.panelAIEnabled());
        EXPECT_EQ(app.table().state(), ArchiveTable::State::Browse);
    }
}

TEST_F(ViewModelTest, EveryBasicDataButtonOpensATopicAndOnlyThoseExist) {
    App app(archive());
    for (const BasicDataButton& b : basicDataButtons()) {
        SCOPED_TRACE(b.caption);
        app.view.showExample(b.topic);
        // The comment pages shown are those whose texts the button loaded.
        const std::set<C> loaded(b.loads().begin(), b.loads().end());
        EXPECT_EQ(app.view.visibleCommentPages(), loaded);
        EXPECT_EQ(app.view.activeCommentPage(),
                  b.loads().empty() ? std::nullopt : std::optional{b.loads()[0]});
    }
    for (auto [nr, sub] : {std::pair{6, 0}, {4, 2}, {0, 0}, {1, 1}})
        EXPECT_THROW(app.view.show_Example(nr, sub), std::invalid_argument);
}

TEST_F(ViewModelTest, NavigatorStepsThroughAllExamplesKeepingTheTopicsPages) {
    App app(archive());
    app.view.show_Example(4, 1);
    const auto pages = app.view.visibleWorkPages();
    app.table().first();
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i, app.table().next())
        seen.push_back(app.table().current()->asInteger("CSF_ITEM_ID"));
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(app.view.visibleWorkPages(), pages);
}

TEST_F(ViewModelTest, ArchiveAndWorkViewsShowAllDataPagesAfterAnyTopic) {
    struct Case {
        const char* what;
        std::function<void(CsfViewModel&)> before;
        bool work; // "Own interpretations", else "Archive"
    };
    const std::vector<Case> cases = {
        {"archive at start", [](CsfViewModel&) {}, false},
        {"archive after blood contamination", [](CsfViewModel& v) { v.show_Example(11, 0); }, false},
        {"archive after polyspecific", [](CsfViewModel& v) { v.show_Example(5, 2); }, false},
        {"work at start", [](CsfViewModel&) {}, true},
        {"work after blood contamination", [](CsfViewModel& v) { v.show_Example(11, 0); }, true},
        {"work after the basic-data menu", [](CsfViewModel& v) { v.CornerButton14Click(); }, true},
        {"work after the archive", [](CsfViewModel& v) { v.CornerArchiveClick(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(archive());
        App app(archive());
        c.before(app.view);
        if (c.work)
            app.view.CornerDiagnosticClick();
        else
            app.view.CornerArchiveClick();
        EXPECT_EQ(app.view.visibleWorkPages(),
                  (std::set<W>{W::TabDaten, W::TabGraphic, W::TabVEXA, W::TabAntibodyIndex}));
        EXPECT_TRUE(app.view.visibleCommentPages().empty());
        EXPECT_EQ(app.view.activeWorkPage(), c.work ? W::TabDaten : W::TabGraphic);
        EXPECT_EQ(app.view.mainPage(), MainPage::TabItemArchive);
        EXPECT_EQ(app.view.saveToArchiveVisible(), c.work);
        EXPECT_EQ(app.view.panelAIEnabled(), c.work);
        EXPECT_EQ(app.view.navigatorVisible(), !c.work);
        if (!c.work) {
            EXPECT_EQ(app.view.navigatorButtons(),
                      (std::set<N>{N::First, N::Prior, N::Next, N::Last, N::Delete}));
            EXPECT_EQ(app.table().current(), nullptr); // no archive record yet: an empty record is shown
            EXPECT_EQ(app.table().state(), ArchiveTable::State::Browse);
        } else {
            EXPECT_TRUE(app.table().editing());
        }
        EXPECT_EQ(app.table().filterText(), c.work ? "Satzart = 3" : "Satzart = 1");
        EXPECT_TRUE(app.table().filtered());
    }
}

TEST_F(ViewModelTest, ArchiveNavigatorDeletesTheCurrentArchiveRecord) {
    App app(archive());
    for (int i = 0; i < 2; ++i) {
        app.view.CornerDiagnosticClick();
        app.view.ArchiveBtnClick();
    }
    app.view.CornerArchiveClick();
    ASSERT_EQ(app.table().recordCount(), 2);
    EXPECT_EQ(app.table().current()->asInteger("CSF_ITEM_ID"), 101);
    app.table().deleteRecord();
    EXPECT_EQ(app.table().recordCount(), 1);
    EXPECT_EQ(app.table().current()->asInteger("CSF_ITEM_ID"), 102);
}

TEST_F(ViewModelTest, MenueLeadsBackToTheMenuOfEveryPage) {
    struct Case {
        const char* what;
        std::function<void(CsfViewModel&)> open;
        MainPage back;
        MenuReturn menuReturn;
    };
    std::vector<Case> cases = {
        {"start screen", [](CsfViewModel& v) { v.showStartScreen(); }, MainPage::TabItemStart, R::None},
        {"splash", [](CsfViewModel&) {}, MainPage::TabItemStart, R::None},
        {"help", [](CsfViewModel& v) { v.HelpButtonClick(); }, MainPage::TabItemStart, R::None},
        {"tutorial", [](CsfViewModel& v) { v.CornerTutorialClick(); }, MainPage::TabItemStart, R::None},
        {"disease menu", [](CsfViewModel& v) { v.CornerButton10Click(); }, MainPage::Tutorial, R::None},
        {"basic-data menu", [](CsfViewModel& v) { v.CornerButton14Click(); }, MainPage::Tutorial, R::None},
        {"introduction", [](CsfViewModel& v) { v.openSorelgramPage(sorelgramIntroButton()); },
         MainPage::Tutorial, R::Tutorial},
        {"example view", [](CsfViewModel& v) { v.show_Example(4, 1); }, MainPage::TabBasicDataInterPre,
         R::None},
        {"archive view", [](CsfViewModel& v) { v.CornerArchiveClick(); }, MainPage::TabItemStart, R::None},
        {"work view", [](CsfViewModel& v) { v.CornerDiagnosticClick(); }, MainPage::TabItemStart, R::None},
        {"archive view after an example",
         [](CsfViewModel& v) {
             v.show_Example(1, 0);
             v.CornerArchiveClick();
         },
         MainPage::TabItemStart, R::None},
    };
    for (const SorelgramButton& b : diseaseButtons())
        cases.push_back({b.button.data(), [&b](CsfViewModel& v) { v.openSorelgramPage(b); },
                         MainPage::TabDifferentialDiagnostic, R::DiseaseMenu});
    for (const ReferenceButton& b : referenceButtons())
        cases.push_back({b.button.data(), [&b](CsfViewModel& v) { v.openReferencePage(b); },
                         MainPage::TabItemStart, R::StartScreen});

    App app(archive());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CsfViewModel view(app.table(), app.numbers);
        c.open(view);
        EXPECT_EQ(view.menuReturn(), c.menuReturn);
        view.MenueBtnClick();
        EXPECT_EQ(view.mainPage(), c.back);
        if (c.back == MainPage::TabItemStart) {
            EXPECT_EQ(view.splashPage(), SplashPage::TabStartScreen);
        }
        app.table().setFiltered(false);
        app.table().setFilterText("Satzart = 1");
    }
}

TEST_F(ViewModelTest, TextPagesOpenOnTheirPageWithThePictureFirst) {
    App app(archive());
    for (const SorelgramButton& b : diseaseButtons()) {
        app.view.openSorelgramPage(b);
        EXPECT_EQ(app.view.mainPage(), MainPage::TabSorelgram);
        EXPECT_EQ(app.view.activeSorelgramPage(), b.page);
        EXPECT_EQ(app.view.sorelgramTab(), 1);
    }
    for (const ReferenceButton& b : referenceButtons()) {
        app.view.openReferencePage(b);
        EXPECT_EQ(app.view.mainPage(), MainPage::TabItemReferences);
        EXPECT_EQ(app.view.referencePage(), b.pageIndex);
    }
}

TEST(PageDiagram, OnlyTheDiagramPagesDrawOnActivation) {
    EXPECT_EQ(diagramOf(WorkPage::TabGraphic), PageDiagram::IgX);
    EXPECT_EQ(diagramOf(WorkPage::TabVEXA), PageDiagram::VEXA);
    for (WorkPage p : {WorkPage::TabDaten, WorkPage::TabAntibodyIndex, WorkPage::TabComments})
        EXPECT_EQ(diagramOf(p), PageDiagram::None);
}

} // namespace
} // namespace csf::test
