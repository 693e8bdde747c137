// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/pending_row.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace cohort {
namespace {

// Records what the pending row tells its views, and can act as a view does while a row is removed.
class RecordingObserver : public PendingRow::Observer {
public:
    std::vector<std::string> events;
    std::function<void(std::size_t)> duringRemoval;

    void rowInsertBegins(std::size_t row) override { add("insert", row); }
    void rowInsertEnds() override { events.push_back("inserted"); }
    void rowRemovalBegins(std::size_t row) override {
        add("remove", row);
        if (duringRemoval) {
            duringRemoval(row);
        }
    }
    void rowRemovalEnds() override { events.push_back("removed"); }
    void rowValuesChanged(std::size_t row) override { add("changed", row); }
    void editMarkChanged(std::size_t row) override { add("edit", row); }
    void rowPosted(std::size_t row) override { add("posted", row); }

    // The events since the last call.
    std::vector<std::string> take() { return std::exchange(events, {}); }

private:
    void add(const char* what, std::size_t row) { events.push_back(what + (" " + std::to_string(row))); }
};

using Events = std::vector<std::string>;
using Ids = std::vector<std::string>;

// Two rows, "A" and "B", with albumin concentrations.
void postTwoRows(ExcelMemTable& table) {
    for (const char* id : {"A", "B"}) {
        CohortRow row = ExcelMemTable::newRecord();
        row.setText("ID", id);
        row.setReal("ALB (CSF)", 148);
        row.setReal("ALB (Ser)", 47.4);
        table.post(row);
    }
}

Ids storedIds(const ExcelMemTable& table) {
    Ids ids;
    for (const CohortRow& row : table.rows()) {
        ids.push_back(row.text("ID"));
    }
    return ids;
}

class PendingRowTest : public ::testing::Test {
protected:
    void SetUp() override { postTwoRows(table); }

    // The values of `row` as shown, with the text field `field` set to `text`.
    CohortRow withText(std::size_t row, const char* field, const char* text) const {
        CohortRow values = pending.rowValues(row);
        values.setText(field, text);
        return values;
    }
    bool type(std::size_t row, const char* field, const char* text) {
        return pending.change(row, fieldIndex(field), withText(row, field, text));
    }

    ExcelMemTable table;
    RecordingObserver observer;
    PendingRow pending{table, observer};
};

TEST_F(PendingRowTest, EditedRowReachesTheTableOnlyWhenPosted) {
    EXPECT_TRUE(type(0, "ID", "X"));
    EXPECT_EQ(pending.editingRow(), 0u);
    EXPECT_FALSE(pending.isInserting());
    EXPECT_EQ(pending.rowValues(0).text("ID"), "X");
    EXPECT_EQ(table.row(0).text("ID"), "A");
    EXPECT_TRUE(pending.hasUnsavedChanges());
    EXPECT_EQ(observer.take(), (Events{"edit 0", "changed 0"}));

    pending.post();
    EXPECT_FALSE(pending.editingRow());
    EXPECT_EQ(storedIds(table), (Ids{"X", "B"}));
    EXPECT_EQ(observer.take(), (Events{"changed 0", "posted 0"}));
    pending.markSaved();
    EXPECT_FALSE(pending.hasUnsavedChanges());
    pending.markChanged();
    EXPECT_TRUE(pending.hasUnsavedChanges());
}

TEST_F(PendingRowTest, ValuesAsShownLeaveTheRowOutOfEditing) {
    EXPECT_TRUE(pending.change(1, fieldIndex("ID"), table.row(1)));
    EXPECT_FALSE(pending.editingRow());
    EXPECT_FALSE(pending.hasUnsavedChanges());
    EXPECT_EQ(observer.take(), Events{});
}

TEST_F(PendingRowTest, EditingAnotherRowPostsTheFirstAndCancelRestoresTheSecond) {
    type(0, "ID", "X");
    type(1, "GROUP", "G");
    EXPECT_EQ(observer.take(),
              (Events{"edit 0", "changed 0", "changed 0", "posted 0", "edit 1", "changed 1"}));
    EXPECT_EQ(table.row(0).text("ID"), "X");
    EXPECT_EQ(pending.editingRow(), 1u);

    pending.cancel();
    EXPECT_FALSE(pending.editingRow());
    EXPECT_EQ(pending.rowValues(1).text("GROUP"), "");
    EXPECT_EQ(observer.take(), Events{"changed 1"});
}

// Every way a new row ends: stored with the next "Nr.", or gone with the table as it was.
TEST(PendingRow, NewRowIsStoredOrDroppedAsItIsLeft) {
    enum class End { Leave, TabThroughThenLeave, Cancel, Delete, Post };
    struct Case {
        const char* name;
        bool typed;
        End end;
        bool stored;
    };
    const Case cases[] = {
        {"untouched, left", false, End::Leave, false},
        {"tabbed through, left", false, End::TabThroughThenLeave, false},
        {"untouched, posted", false, End::Post, true},
        {"typed, left", true, End::Leave, true},
        {"typed, tabbed through, left", true, End::TabThroughThenLeave, true},
        {"typed, cancelled", true, End::Cancel, false},
        {"typed, deleted", true, End::Delete, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExcelMemTable table;
        table.post(ExcelMemTable::newRecord());
        RecordingObserver observer;
        PendingRow pending(table, observer);
        EXPECT_EQ(pending.append(), 1u);
        EXPECT_EQ(pending.rowCount(), 2u);
        EXPECT_TRUE(pending.isInserting());
        EXPECT_EQ(pending.rowValues(1), ExcelMemTable::newRecord());
        EXPECT_EQ(observer.take(), (Events{"insert 1", "inserted"}));
        if (c.typed) {
            CohortRow values = pending.rowValues(1);
            values.setText("ID", "New");
            pending.change(1, fieldIndex("ID"), values);
        }
        switch (c.end) {
        case End::TabThroughThenLeave:
            for (std::size_t field = 1; field < kFieldCount; ++field) {
                pending.columnExit(1, field);
            }
            pending.leave(1);
            break;
        case End::Leave:
            pending.leave(1);
            break;
        case End::Cancel:
            pending.cancel();
            break;
        case End::Delete:
            pending.deleteRow(1);
            break;
        case End::Post:
            pending.post();
            break;
        }
        EXPECT_FALSE(pending.editingRow());
        EXPECT_EQ(table.rowCount(), c.stored ? 2u : 1u);
        EXPECT_EQ(pending.rowCount(), table.rowCount());
        EXPECT_EQ(pending.hasUnsavedChanges(), c.typed && c.stored);
        const Events events = observer.take();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back(), c.stored ? "posted 1" : "removed");
        if (c.stored) {
            EXPECT_EQ(table.row(1).integer("Nr."), 2);
            EXPECT_EQ(table.row(1).text("ID"), c.typed ? "New" : "");
        }
    }
}

TEST_F(PendingRowTest, DeletingARowIsAChangeToSave) {
    pending.deleteRow(1);
    EXPECT_EQ(storedIds(table), Ids{"A"});
    EXPECT_EQ(observer.take(), (Events{"remove 1", "removed"}));
    EXPECT_TRUE(pending.hasUnsavedChanges());
}

TEST_F(PendingRowTest, DeletingPostsTheRowBeingEditedFirst) {
    type(0, "ID", "X");
    observer.take();
    pending.deleteRow(1);
    EXPECT_EQ(storedIds(table), Ids{"X"});
    EXPECT_EQ(observer.take(), (Events{"changed 0", "posted 0", "remove 1", "removed"}));

    // The row being edited goes with its edits.
    type(0, "GROUP", "G");
    pending.deleteRow(0);
    EXPECT_TRUE(table.isEmpty());
    EXPECT_FALSE(pending.editingRow());
}

// Several rows go at once, given in any order; a new row among them is dropped, and the observer
// hears which rows went with their values (what an undo puts back).
TEST(PendingRow, DeletesSeveralRowsAndTellsWhichWent) {
    class Deletions : public RecordingObserver {
    public:
        std::vector<std::size_t> rows;
        std::vector<std::string> ids;
        void rowsDeleted(const std::vector<std::size_t>& deleted,
                         const std::vector<CohortRow>& values) override {
            rows = deleted;
            for (const CohortRow& row : values)
                ids.push_back(row.text("ID"));
        }
    };
    for (const std::size_t count : {std::size_t{4}, PendingRow::kRowsRemovedOneByOne + 10}) {
        ExcelMemTable table;
        for (std::size_t i = 0; i < count + 2; ++i) {
            CohortRow row = ExcelMemTable::newRecord();
            row.setText("ID", "R" + std::to_string(i));
            table.post(row);
        }
        Deletions observer;
        PendingRow pending(table, observer);
        const std::size_t added = pending.append();
        CohortRow values = pending.rowValues(added);
        values.setText("ID", "New");
        pending.change(added, fieldIndex("ID"), values);
        std::vector<std::size_t> rows = {added, 0};
        for (std::size_t i = count + 1; i > 3; --i)
            rows.push_back(i);
        rows.push_back(2);
        pending.deleteRows(rows);
        EXPECT_EQ(storedIds(table), (Ids{"R1", "R3"}));
        EXPECT_FALSE(pending.editingRow());
        EXPECT_EQ(observer.rows.front(), 0u);
        EXPECT_EQ(observer.rows.size(), count);
        EXPECT_EQ(observer.ids.front(), "R0");
        EXPECT_EQ(observer.ids.back(), "R" + std::to_string(count + 1));
        EXPECT_TRUE(pending.hasUnsavedChanges());
        const bool reset = count > PendingRow::kRowsRemovedOneByOne;
        EXPECT_EQ(std::count(observer.events.begin(), observer.events.end(), "removed"),
                  reset ? 1 : int(count) + 1);
    }
}

// While the views hear of a removal they leave the row, post, cancel and run the column rules: none of
// it may store the row being removed or remove another one.
TEST(PendingRow, RowBeingRemovedIsLeftAloneByWhatTheViewsDo) {
    struct Case {
        const char* name;
        std::function<void(PendingRow&)> remove;
        Ids ids;
    };
    const Case cases[] = {
        {"new row cancelled",
         [](PendingRow& p) {
             p.append();
             CohortRow values = p.rowValues(2);
             values.setText("ID", "New");
             p.change(2, fieldIndex("ID"), values);
             p.cancel();
         },
         {"A", "B"}},
        {"stored row deleted", [](PendingRow& p) { p.deleteRow(1); }, {"A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExcelMemTable table;
        postTwoRows(table);
        RecordingObserver viewer;
        PendingRow edited(table, viewer);
        viewer.duringRemoval = [&](std::size_t row) {
            EXPECT_TRUE(edited.isBeingRemoved(row));
            edited.leave(row);
            edited.post();
            edited.columnExit(row, fieldIndex("ALB (CSF)"));
            edited.cancel();
            edited.deleteRow(0);
            CohortRow values = edited.rowValues(0);
            values.setText("ID", "Z");
            EXPECT_FALSE(edited.change(row, fieldIndex("ID"), values));
        };
        c.remove(edited);
        EXPECT_EQ(storedIds(table), c.ids);
        EXPECT_FALSE(edited.editingRow());
        EXPECT_FALSE(edited.isBeingRemoved(1) || edited.isBeingRemoved(2));
        EXPECT_EQ(viewer.events.back(), "removed");
        for (const std::string& event : viewer.events) {
            EXPECT_NE(event.rfind("posted", 0), 0u) << event;
        }
    }
}

// The column rule runs on the row being edited only, and a quotient column passed through keeps the
// concentrations while a typed quotient replaces them.
TEST_F(PendingRowTest, ColumnExitRunsTheGridRuleOnTheRowBeingEdited) {
    pending.columnExit(0, fieldIndex("ALB (CSF)"));
    EXPECT_EQ(observer.take(), Events{});
    EXPECT_TRUE(table.row(0).isEmpty("ALB (Q)"));

    CohortRow values = pending.rowValues(0);
    values.setReal("ALB (CSF)", 296);
    pending.change(0, fieldIndex("ALB (CSF)"), values);
    observer.take();
    pending.columnExit(1, fieldIndex("ALB (CSF)"));
    EXPECT_EQ(observer.take(), Events{});
    pending.columnExit(0, fieldIndex("ALB (CSF)"));
    EXPECT_EQ(observer.take(), Events{"changed 0"});
    EXPECT_EQ(pending.rowValues(0).real("ALB (Q)"), 6.2);
    pending.columnExit(0, fieldIndex("ALB (Q)"));
    EXPECT_EQ(pending.rowValues(0).real("ALB (CSF)"), 296);

    values = pending.rowValues(0);
    values.setReal("ALB (Q)", 10);
    pending.change(0, fieldIndex("ALB (Q)"), values);
    pending.columnExit(0, fieldIndex("ALB (Q)"));
    EXPECT_EQ(pending.rowValues(0).real("ALB (CSF)"), 0);
    EXPECT_EQ(pending.rowValues(0).real("ALB (Q)"), 10);
    EXPECT_EQ(table.row(0).real("ALB (CSF)"), 148);
}

TEST_F(PendingRowTest, DiscardDropsTheEditsWithoutAWord) {
    pending.append();
    observer.take();
    pending.discard();
    EXPECT_FALSE(pending.editingRow());
    EXPECT_EQ(pending.rowCount(), 2u);
    EXPECT_EQ(observer.take(), Events{});
}

} // namespace
} // namespace cohort
