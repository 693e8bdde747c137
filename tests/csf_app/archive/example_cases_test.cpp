// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/archive/before_post.h"
#include "tests/support/archive_fixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <stdexcept>

namespace csf::test {
namespace {

using ExampleCasesTest = DataFolderTest;

TEST_F(ExampleCasesTest, FirstStartWritesTheFiveExamplesRecalculated) {
    struct Expected {
        const char* name;
        int age, cells, tp, borIgG, borIgM;
        double measles, albQ, iggQ, igaQ, igmQ, vexaQ, iggLim, igmLim;
    };
    const Expected cases[] = {
        {"Normal CSF Report", 60, 3, 380, 0, 0, 1.9, 4.8, 2.1, 1.2, 0.4, 9.1, 3.312, 0.913},
        {"Blood CSF Barrier Dysfunction", 60, 4, 850, 0, 0, 7.1, 14.6, 7.5, 1.6, 0.6, 19.0, 12.068, 5.129},
        {"Bacterial Meningitis", 60, 1500, 900, 0, 0, 7.3, 14.6, 7.5, 4.8, 1.8, 19.0, 12.068, 5.129},
        {"Inflammatory process (IgA,IgM)", 40, 15, 400, 8, 25, 4.1, 6.6, 3.8, 5.2, 5.0, 30.0, 4.847, 1.469},
        {"Inflammatory process (MRZ)", 50, 5, 300, 0, 0, 12.8, 4.8, 6.5, 1.2, 0.4, 605.0, 3.312, 0.913},
    };
    App app(archive());
    EXPECT_TRUE(app.CalcEnabled);
    EXPECT_EQ(app.numbers.LastID, 99);
    EXPECT_FALSE(app.table().filtered());
    EXPECT_EQ(app.table().filterText(), "Satzart = 1");
    ASSERT_EQ(app.table().records().size(), 5u);
    EXPECT_EQ(app.table().current()->asInteger("ID"), 1);
    for (int i = 1; i <= 5; ++i) {
        const Expected& e = cases[i - 1];
        const Record& r = app.byId(i);
        SCOPED_TRACE(e.name);
        EXPECT_EQ(r.asInteger("CSF_ITEM_ID"), i);
        EXPECT_EQ(r.asInteger("Satzart"), 2);
        EXPECT_EQ(r.asString("Name"), e.name);
        EXPECT_EQ(r.asString("Bem_1"), "_");
        EXPECT_EQ(r.asString("Bem_2"), "_");
        EXPECT_EQ(r.asString("Bem_3"), "  ");
        EXPECT_EQ(r.asInteger("AGE"), e.age);
        EXPECT_EQ(r.asInteger("ABNAHMEORT"), 0);
        EXPECT_EQ(r.asInteger("Cell_Count"), e.cells);
        EXPECT_EQ(r.asInteger("TP"), e.tp);
        EXPECT_EQ(r.asDouble("Borrelia_IgG_QSpec"), e.borIgG);
        EXPECT_EQ(r.asDouble("Borrelia_IgM_QSpec"), e.borIgM);
        EXPECT_DOUBLE_EQ(r.asDouble("MEASLES_QSpec"), e.measles);
        EXPECT_DOUBLE_EQ(r.asDouble("ALB_Q"), e.albQ);
        EXPECT_DOUBLE_EQ(r.asDouble("IgG_Q"), e.iggQ);
        EXPECT_DOUBLE_EQ(r.asDouble("IGA_Q"), e.igaQ);
        EXPECT_DOUBLE_EQ(r.asDouble("IGM_Q"), e.igmQ);
        EXPECT_DOUBLE_EQ(r.asDouble("VEXA_Q"), e.vexaQ);
        EXPECT_NEAR(r.asDouble("IGG_LIM"), e.iggLim, 0.0005);
        EXPECT_NEAR(r.asDouble("IGM_LIM"), e.igmLim, 0.0005);
        EXPECT_TRUE(r.isEmpty("Geburtsdatum"));
        EXPECT_EQ(r.asDouble("CEA_C"), 0.0);
    }
    // The examples are in the file as well.
    app.dm.DataModuleDestroy();
    EXPECT_EQ(ItemStore(archive()).load().records, app.table().records());
}

TEST_F(ExampleCasesTest, EditedAndMissingExamplesAreRestoredAtTheNextStart) {
    { App first(archive()); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(archive().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db,
                     "UPDATE TblItem SET NAME = 'mine', ALB_C = 1, IGG_Q = NULL, BEM_1 = 'x' WHERE ID = 2;"
                     "DELETE FROM TblItem WHERE ID = 3;",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);

    App app(archive());
    ASSERT_EQ(app.table().records().size(), 5u);
    const Record& edited = app.byId(2);
    EXPECT_EQ(edited.asInteger("CSF_ITEM_ID"), 2);
    EXPECT_EQ(edited.asString("NAME"), "Blood CSF Barrier Dysfunction");
    EXPECT_EQ(edited.asDouble("ALB_C"), 660.0);
    EXPECT_DOUBLE_EQ(edited.asDouble("IGG_Q"), 7.5);
    EXPECT_EQ(edited.asString("BEM_1"), "_");
    const Record& appended = app.byId(6); // a new ID, higher than all others
    EXPECT_EQ(appended.asInteger("CSF_ITEM_ID"), 3);
    EXPECT_EQ(appended.asString("NAME"), "Bacterial Meningitis");

    // The example view's navigator reaches it after example 5.
    app.view.show_Example(1, 0);
    std::vector<int> order;
    for (int step = 0; step < 5; ++step, app.table().next())
        order.push_back(app.table().current()->asInteger("CSF_ITEM_ID"));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 4, 5, 3}));
}

TEST_F(ExampleCasesTest, OwnInterpretationsAndSaveToArchiveNumberFrom100) {
    App app(archive());
    app.view.CornerDiagnosticClick();
    EXPECT_EQ(app.table().state(), ArchiveTable::State::Insert);
    EXPECT_EQ(app.table().current()->asInteger("CSF_ITEM_ID"), 100);
    EXPECT_EQ(app.table().current()->asInteger("Satzart"), 3);

    app.view.ArchiveBtnClick();
    const Record archived = app.table().records().back();
    EXPECT_EQ(archived.asInteger("Satzart"), 1);
    EXPECT_EQ(archived.asInteger("CSF_ITEM_ID"), 101);
    EXPECT_EQ(archived.asString("NAME"), "1");
    // A new, unnumbered work record waits in insert state.
    EXPECT_EQ(app.table().state(), ArchiveTable::State::Insert);
    EXPECT_EQ(app.table().current()->asInteger("Satzart"), 3);
    EXPECT_TRUE(app.table().current()->isEmpty("CSF_ITEM_ID"));

    // Leaving the work view untouched still stores it (setting its kind modified it).
    app.view.CornerArchiveClick();
    ASSERT_EQ(app.table().records().size(), 7u);
    const Record work = app.table().records().back();
    EXPECT_EQ(work.asInteger("Satzart"), 3);
    EXPECT_TRUE(work.isEmpty("CSF_ITEM_ID"));
    EXPECT_EQ(work.asString("NAME"), "1");
    EXPECT_EQ(work.asString("BEM_1"), "_");
    EXPECT_EQ(work.asString("BEM_2"), "_");
    EXPECT_EQ(work.asString("BEM_3"), "  ");

    // The work view edits that record; the next save numbers on.
    app.view.CornerDiagnosticClick();
    EXPECT_EQ(app.table().state(), ArchiveTable::State::Edit);
    EXPECT_EQ(app.table().current()->asInteger("ID"), work.asInteger("ID"));
    app.view.ArchiveBtnClick();
    EXPECT_EQ(app.byId(7).asInteger("CSF_ITEM_ID"), 102);
    EXPECT_EQ(app.byId(7).asInteger("Satzart"), 1);
}

TEST_F(ExampleCasesTest, NumbersStayUniqueWhenTheLastRecordIsAnUnnumberedWorkRecord) {
    {
        App app(archive());
        app.view.CornerDiagnosticClick();
        app.view.ArchiveBtnClick(); // 101, and an unnumbered work record after it
        app.view.CornerArchiveClick();
        app.dm.DataModuleDestroy();
    }
    App app(archive());
    EXPECT_EQ(app.numbers.LastID, 101);
    app.view.CornerDiagnosticClick();
    app.view.ArchiveBtnClick();
    EXPECT_EQ(app.table().records().size(), 7u);
    EXPECT_EQ(app.byId(7).asInteger("CSF_ITEM_ID"), 102);
}

TEST_F(ExampleCasesTest, EmptyNameBecomesTheCountOfTheViewPlusOne) {
    struct Case {
        const char* view; // filter in force, or "" for none
        const char* name;
        const char* stored;
    };
    const Case cases[] = {
        {"", "", "6"},
        {"", "   ", "6"},
        {"", " \t\n", "6"},
        {"", "  Smith ", "  Smith "},
        {"Satzart = 2", "", "6"},
        {"Satzart = 1", " ", "1"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(archive());
        App app(archive());
        ArchiveTable& t = app.table();
        t.setFilterText(*c.view ? c.view : "Satzart = 1");
        t.setFiltered(*c.view != 0);
        t.append();
        t.setInteger("Satzart", 1);
        t.setString("NAME", c.name);
        t.post();
        EXPECT_EQ(t.records().back().asString("NAME"), c.stored) << c.view << " [" << c.name << "]";
    }
}

TEST_F(ExampleCasesTest, RemarksAreReplacedAtEveryPost) {
    const std::vector<std::vector<std::string>> remarks = {
        {"note", "x", "y"}, {"", "", ""}, {"_", "_", "  "}};
    App app(archive());
    ArchiveTable& t = app.table();
    for (const auto& r : remarks) {
        t.first();
        t.edit();
        t.setString("BEM_1", r[0]);
        t.setString("BEM_2", r[1]);
        t.setString("BEM_3", r[2]);
        t.post();
        const Record& stored = app.byId(1);
        EXPECT_EQ(stored.asString("BEM_1"), "_");
        EXPECT_EQ(stored.asString("BEM_2"), "_");
        EXPECT_EQ(stored.asString("BEM_3"), "  ");
    }
    t.edit();
    t.clear("BEM_3");
    t.post();
    EXPECT_EQ(app.byId(1).asString("BEM_3"), "  ");
}

TEST(InitExamples, CalcEnabledIsOffWhileWritingAndOnAfterwardsAlsoAfterAnError) {
    for (int failAt : {0, 3}) {
        ArchiveTable t;
        ExampleTable Bsp_arr{};
        bool CalcEnabled = true;
        std::vector<bool> seen;
        t.setBeforePost([&](ArchiveTable& table) {
            seen.push_back(CalcEnabled);
            if (static_cast<int>(seen.size()) == failAt)
                throw std::runtime_error("post failed");
            TblItemBeforePost(table);
        });
        if (failAt)
            EXPECT_THROW(init_Examples(t, Bsp_arr, CalcEnabled), std::runtime_error);
        else
            init_Examples(t, Bsp_arr, CalcEnabled);
        EXPECT_EQ(seen, std::vector<bool>(failAt ? failAt : 5, false));
        EXPECT_TRUE(CalcEnabled);
        EXPECT_FALSE(t.editing());
        EXPECT_EQ(t.records().size(), failAt ? 2u : 5u);
        EXPECT_EQ(t.current()->asInteger("ID"), 1);
        EXPECT_EQ(Bsp_arr[4].W_Name, "Inflammatory process (MRZ)");
        EXPECT_TRUE(Bsp_arr[5].W_Name.empty());
    }
}

} // namespace
} // namespace csf::test
