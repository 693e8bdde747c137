// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/archive/archive_error.h"
#include "csf_app/archive/archive_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <stdexcept>
#include <vector>

namespace csf {
namespace {

Record rec(std::int32_t id, std::int32_t satzart, const char* name = "") {
    Record r;
    r.setValue("ID", id);
    r.setInteger("Satzart", satzart);
    r.setString("NAME", name);
    return r;
}

// Records out of ID order on purpose: the table keeps them ordered by ID.
ArchiveTable sample() {
    ArchiveTable t;
    t.load({rec(5, 1, "e"), rec(2, 2, "b"), rec(9, 1, "i"), rec(3, 1, "c"), rec(7, 3, "g")}, 1);
    return t;
}

std::int32_t currentId(const ArchiveTable& t) {
    return t.current() ? t.current()->asInteger("ID") : -1;
}

std::vector<std::int32_t> walk(ArchiveTable& t) {
    std::vector<std::int32_t> ids;
    t.first();
    for (int guard = 0; guard < 20; ++guard) {
        ids.push_back(currentId(t));
        const int before = t.recNo();
        t.next();
        if (t.recNo() == before)
            break;
    }
    return ids;
}

struct RecordingSink : ArchiveTable::Sink {
    std::vector<std::int32_t> posted, deleted;
    bool fail = false;
    void recordPosted(const Record& r) override {
        if (fail)
            throw std::runtime_error("disk full");
        posted.push_back(r.asInteger("ID"));
    }
    void recordDeleted(std::int32_t id) override {
        if (fail)
            throw std::runtime_error("disk full");
        deleted.push_back(id);
    }
};

TEST(ArchiveTable, ViewsMoveInIdOrderAndCountTheirRecords) {
    struct Case {
        const char* filter;
        bool filtered;
        std::vector<std::int32_t> ids;
    };
    const Case cases[] = {
        {"Satzart = 1", true, {3, 5, 9}},
        {"Satzart = 2", true, {2}},
        {"SATZART=3", true, {7}},
        {"Satzart = 4", true, {-1}},
        {"Satzart = 1", false, {2, 3, 5, 7, 9}},
    };
    for (const Case& c : cases) {
        ArchiveTable t = sample();
        t.setFilterText(c.filter);
        t.setFiltered(c.filtered);
        EXPECT_EQ(walk(t), c.ids) << c.filter << " " << c.filtered;
        EXPECT_EQ(t.recordCount(),
                  c.ids == std::vector<std::int32_t>{-1} ? 0 : static_cast<int>(c.ids.size()));
    }
}

TEST(ArchiveTable, PriorAndLastStayInTheView) {
    ArchiveTable t = sample();
    t.setFilterText("Satzart = 1");
    t.setFiltered(true);
    t.last();
    EXPECT_EQ(currentId(t), 9);
    t.prior();
    EXPECT_EQ(currentId(t), 5);
    t.prior();
    t.prior();
    EXPECT_EQ(currentId(t), 3);
    EXPECT_EQ(t.recNo(), 1);
}

TEST(ArchiveTable, LocateComparesNumbersAsNumbersWithinTheView) {
    ArchiveTable t;
    Record a = rec(1, 2), b = rec(2, 1), c = rec(3, 2);
    a.setDouble("ALB_C", 220.0);
    b.setDouble("ALB_C", 660.0);
    c.setDouble("ALB_C", 660.0);
    t.load({a, b, c}, 1);
    t.setFilterText("Satzart = 2");
    t.setFiltered(true);
    EXPECT_TRUE(t.locate("alb_c", Value{std::int32_t{660}})); // an integer key finds a real field
    EXPECT_EQ(currentId(t), 3);                               // record 2 is outside the view
    EXPECT_FALSE(t.locate("ALB_C", Value{300.0}));
    EXPECT_EQ(currentId(t), 3);                                    // not found: the cursor stays
    EXPECT_FALSE(t.locate("CSF_ITEM_ID", Value{std::int32_t{0}})); // empty matches nothing, not even 0
}

// Every way of changing the view or moving ends a pending edit: posted when modified,
// dropped otherwise.
TEST(ArchiveTable, ViewChangeOrMovePostsAModifiedRecordAndDropsAnUnmodifiedOne) {
    const std::vector<std::pair<const char*, std::function<void(ArchiveTable&)>>> triggers = {
        {"flag off", [](ArchiveTable& t) { t.setFiltered(false); }},
        {"filter text", [](ArchiveTable& t) { t.setFilterText("Satzart = 3"); }},
        {"next", [](ArchiveTable& t) { t.next(); }},
        {"first", [](ArchiveTable& t) { t.first(); }},
        {"locate", [](ArchiveTable& t) { t.locate("ID", Value{std::int32_t{2}}); }},
        {"checkBrowseMode", [](ArchiveTable& t) { t.checkBrowseMode(); }},
    };
    for (const auto& [what, trigger] : triggers)
        for (bool inserting : {false, true})
            for (bool modified : {false, true}) {
                ArchiveTable t = sample();
                t.setFilterText("Satzart = 1");
                t.setFiltered(true);
                if (inserting) {
                    t.append();
                    if (modified)
                        t.setInteger("Satzart", 1);
                } else {
                    t.edit();
                    if (modified)
                        t.setString("NAME", "changed");
                }
                trigger(t);
                SCOPED_TRACE(std::string(what) + (inserting ? " insert" : " edit") +
                             (modified ? " modified" : ""));
                EXPECT_EQ(t.state(), ArchiveTable::State::Browse);
                EXPECT_EQ(t.records().size(), inserting && modified ? 6u : 5u);
                EXPECT_EQ(t.records()[1].asString("NAME"), !inserting && modified ? "changed" : "c");
            }
}

TEST(ArchiveTable, BeforePostRuleSeesThePendingRecordAndTheViewCount) {
    ArchiveTable t = sample();
    std::vector<int> counts;
    t.setBeforePost([&](ArchiveTable& table) {
        counts.push_back(table.recordCount());
        table.setString("BEM_1", "_");
    });
    t.setFilterText("Satzart = 1");
    t.setFiltered(true);
    t.append(); // a record being inserted is not counted
    t.setInteger("Satzart", 1);
    t.post();
    t.edit(); // a record being edited counts by its posted values
    t.setInteger("Satzart", 3);
    t.setFiltered(false); // the post runs under the view in force before the change
    EXPECT_EQ(counts, (std::vector<int>{3, 4}));
    EXPECT_EQ(t.records().back().asString("BEM_1"), "_");
}

TEST(ArchiveTable, InsertGetsTheNextIdAndDeletedIdsAreNeverReused) {
    ArchiveTable t = sample();
    RecordingSink sink;
    t.setSink(&sink);
    t.last();
    t.deleteRecord();           // ID 9, the highest
    EXPECT_EQ(currentId(t), 7); // at the end of the view the cursor goes back
    t.append();
    t.setInteger("Satzart", 1);
    t.post();
    EXPECT_EQ(currentId(t), 10);
    EXPECT_EQ(t.nextId(), 11);
    EXPECT_EQ(sink.deleted, (std::vector<std::int32_t>{9}));
    EXPECT_EQ(sink.posted, (std::vector<std::int32_t>{10}));
}

// The highest ID a record can hold is handed out once; after it, inserting is refused with a
// message and the typed record stays pending, whether the counter or a stored record is at the top.
TEST(ArchiveTable, InsertBeyondTheHighestIdIsRefusedKeepingTheRecord) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    for (const bool recordAtTop : {false, true}) {
        ArchiveTable t;
        t.load({rec(kMax - 1, 1, "a")}, recordAtTop ? 1 : kMax);
        RecordingSink sink;
        t.setSink(&sink);
        if (!recordAtTop) {
            t.append();
            t.setString("NAME", "last");
            t.post();
            EXPECT_EQ(sink.posted, (std::vector<std::int32_t>{kMax}));
        } else {
            t.load({rec(kMax, 1, "top")}, 1);
        }
        t.append();
        t.setString("NAME", "typed");
        try {
            t.post();
            ADD_FAILURE() << "posted past the highest ID";
        } catch (const ArchiveError& e) {
            EXPECT_NE(std::string(e.what()).find("2147483647"), std::string::npos) << e.what();
        }
        EXPECT_EQ(t.state(), ArchiveTable::State::Insert);
        EXPECT_EQ(t.current()->asString("NAME"), "typed");
        EXPECT_EQ(t.records().back().asInteger("ID"), kMax);
        EXPECT_EQ(sink.posted.size(), recordAtTop ? 0u : 1u);
    }
}

TEST(ArchiveTable, DeleteMovesToTheNextRecordOfTheView) {
    ArchiveTable t = sample();
    t.setFilterText("Satzart = 1");
    t.setFiltered(true);
    t.deleteRecord(); // ID 3
    EXPECT_EQ(currentId(t), 5);
    EXPECT_EQ(t.recordCount(), 2);
}

TEST(ArchiveTable, PostedRecordLeavingTheViewMovesTheCursorOn) {
    ArchiveTable t = sample();
    t.setFilterText("Satzart = 1");
    t.setFiltered(true);
    t.next(); // ID 5
    t.edit();
    t.setInteger("Satzart", 2);
    t.post();
    EXPECT_EQ(currentId(t), 9);
    EXPECT_EQ(t.recordCount(), 2);
}

TEST(ArchiveTable, FailedWriteLeavesTheRecordPendingAndTheTableUnchanged) {
    for (bool inserting : {false, true}) {
        ArchiveTable t = sample();
        RecordingSink sink;
        sink.fail = true;
        t.setSink(&sink);
        if (inserting)
            t.append();
        else
            t.edit();
        t.setString("NAME", "new");
        EXPECT_THROW(t.post(), std::runtime_error);
        EXPECT_EQ(t.state(), inserting ? ArchiveTable::State::Insert : ArchiveTable::State::Edit);
        EXPECT_EQ(t.current()->asString("NAME"), "new");
        EXPECT_EQ(t.records().size(), 5u);
        EXPECT_EQ(t.records()[0].asString("NAME"), "b");
        EXPECT_EQ(t.nextId(), 10);
        t.cancel();
        EXPECT_THROW(t.deleteRecord(), std::runtime_error);
        EXPECT_EQ(t.records().size(), 5u);
    }
}

TEST(ArchiveTable, WritesNeedEditingAndFilterTextsAreChecked) {
    ArchiveTable t = sample();
    EXPECT_THROW(t.setString("NAME", "x"), std::logic_error);
    EXPECT_THROW(t.setFilterText("Satzart > 1"), std::invalid_argument);
    EXPECT_THROW(t.setFilterText("Satzart = one"), std::invalid_argument);
    EXPECT_THROW(t.setFilterText("Unknown = 1"), FieldError);
    EXPECT_THROW(t.setFilterText("AGE = 1"), std::invalid_argument); // only the kind is in the keys
    ArchiveTable empty;
    EXPECT_EQ(empty.current(), nullptr);
    EXPECT_THROW(empty.edit(), std::logic_error);
}

// A store in memory that counts the records read from it, as the archive file would be read.
struct CountingStore : ArchiveTable::Source, ArchiveTable::Sink {
    std::map<std::int32_t, Record> records;
    mutable int fetched = 0;
    Record fetch(std::int32_t id) const override {
        ++fetched;
        return records.at(id);
    }
    void recordPosted(const Record& r) override { records.insert_or_assign(r.asInteger("ID"), r); }
    void recordDeleted(std::int32_t id) override { records.erase(id); }
    std::vector<ArchiveTable::Key> keys() const {
        std::vector<ArchiveTable::Key> out;
        for (const auto& [id, r] : records)
            out.push_back(ArchiveTable::Key::of(r));
        return out;
    }
};

// Over a store the table counts, orders, filters, numbers and finds by its keys, and reads a
// record only to show or edit it.
TEST(ArchiveTable, OverAStoreReadsOnlyTheRecordsItShows) {
    CountingStore store;
    for (std::int32_t id = 1; id <= 10000; ++id) {
        Record r = rec(id, id % 4 == 0 ? 3 : 1, "patient");
        r.setInteger("CSF_ITEM_ID", 99 + id);
        store.records.emplace(id, r);
    }
    ArchiveTable t;
    t.setSink(&store);
    t.attach(store, store.keys(), 1);
    EXPECT_EQ(store.fetched, 0);
    t.setFilterText("Satzart = 1");
    t.setFiltered(true);
    EXPECT_EQ(t.recordCount(), 7500);
    t.last();
    EXPECT_EQ(t.recNo(), 7500);
    EXPECT_TRUE(t.locate("CSF_ITEM_ID", Value{std::int32_t{99 + 4001}}));
    EXPECT_EQ(store.fetched, 0);
    EXPECT_EQ(currentId(t), 4001);
    EXPECT_EQ(currentId(t), 4001); // read once while it stays current
    EXPECT_EQ(store.fetched, 1);

    t.edit();
    t.setString("NAME", "changed");
    t.post();
    EXPECT_EQ(store.records.at(4001).asString("NAME"), "changed");
    EXPECT_EQ(t.current()->asString("NAME"), "changed"); // read back from the store
    t.append();
    t.setInteger("Satzart", 1);
    t.post();
    EXPECT_EQ(currentId(t), 10001);
    EXPECT_EQ(t.recordCount(), 7501);
    t.deleteRecord();
    EXPECT_EQ(store.records.count(10001), 0u);
    EXPECT_EQ(t.recordCount(), 7500);
    EXPECT_LE(store.fetched, 5);
}

} // namespace
} // namespace csf
