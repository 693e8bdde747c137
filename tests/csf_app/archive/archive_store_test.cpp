// SPDX-License-Identifier: GPL-3.0-or-later
// The same tests of the archive's store on both engines: ITEM.DB on SQLite and a table on a
// PostgreSQL server of the test's own.
#include "csf_app/archive/archive_copy.h"
#include "csf_app/archive/archive_error.h"
#include "csf_app/archive/item_store.h"
#include "csf_app/archive/pg_item_store.h"
#include "csf_app/archive/schema_versions.h"
#include "tests/csf_app/archive/stored_records.h"
#include "tests/support/private_postgres.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace csf::test {
namespace {

struct Engine {
    const char* name;
    // A new, empty archive: where it is.
    std::function<std::string()> newArchive;
    std::function<std::unique_ptr<ArchiveStore>(const std::string&)> open;
};

PrivatePostgres& server() {
    static PrivatePostgres running;
    return running;
}

// A folder for the SQLite archives of this test program, removed when it ends.
std::filesystem::path sqliteFolder() {
    struct Folder {
        std::filesystem::path path;
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static const Folder folder = [] {
        char pattern[] = "/tmp/csf_store_test_XXXXXX";
        return Folder{mkdtemp(pattern)};
    }();
    return folder.path;
}

const Engine kEngines[] = {
    {"SQLite",
     [] {
         static int n = 0;
         return (sqliteFolder() / ("ITEM" + std::to_string(++n) + ".DB")).string();
     },
     [](const std::string& where) { return std::make_unique<ItemStore>(where); }},
    {"PostgreSQL", [] { return server().newDatabase(); },
     [](const std::string& where) { return std::make_unique<PgItemStore>(where); }},
};

class ArchiveStoreTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override { where_ = GetParam().newArchive(); }
    std::unique_ptr<ArchiveStore> open() const { return GetParam().open(where_); }
    std::string where_;
};

TEST_P(ArchiveStoreTest, EveryFieldComesBackExactlyIncludingEmptyOnes) {
    open()->writeAll(storedRecords(), kStoredNextId);
    const auto store = open(); // another connection, as at the next start
    const ArchiveStore::Contents contents = store->load();
    EXPECT_EQ(contents.records, storedRecords());
    EXPECT_EQ(contents.nextId, kStoredNextId);
    for (const Record& r : storedRecords())
        EXPECT_TRUE(store->fetch(r.asInteger("ID")) == r) << "ID " << r.asInteger("ID");
    EXPECT_NO_THROW(store->checkValues());
    std::vector<ArchiveTable::Key> keys;
    for (const Record& r : storedRecords())
        keys.push_back(ArchiveTable::Key::of(r));
    std::vector<ArchiveTable::Key> stored = store->keys().keys; // in any order
    std::sort(stored.begin(), stored.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    EXPECT_EQ(stored, keys);
    EXPECT_EQ(store->keys().nextId, kStoredNextId);
    EXPECT_THROW(store->fetch(4), ArchiveError);
}

TEST_P(ArchiveStoreTest, PostsReplaceDeletesRemoveAndIdsStayUsed) {
    {
        const auto store = open();
        store->recordPosted(fullRecord(5, 1));
        store->recordPosted(fullRecord(5, 2)); // the same record again, changed
        store->recordPosted(zeroRecord(6));
        store->recordDeleted(6);
    }
    const auto store = open();
    const ArchiveStore::Contents contents = store->load();
    ASSERT_EQ(contents.records.size(), 1u);
    EXPECT_TRUE(contents.records[0] == fullRecord(5, 2));
    EXPECT_EQ(contents.nextId, 7); // the deleted ID 6 is not handed out again
}

// The window's table over the store: what it posts and deletes is there at the next start.
TEST_P(ArchiveStoreTest, TableWritesThroughTheStoreAndReadsFromIt) {
    {
        const auto store = open();
        store->writeAll(storedRecords(), kStoredNextId);
        ArchiveTable table;
        const ArchiveStore::Keys keys = store->keys();
        table.attach(*store, keys.keys, keys.nextId);
        table.setSink(store.get());
        ASSERT_TRUE(table.locate("ID", Value{std::int32_t{12}}));
        EXPECT_TRUE(*table.current() == fullRecord(12, 2));
        table.edit();
        table.setString("NAME", "Geändert");
        table.post();
        table.append();
        table.setInteger("Satzart", 1);
        table.post();
        EXPECT_EQ(table.current()->asInteger("ID"), kStoredNextId);
        ASSERT_TRUE(table.locate("ID", Value{std::int32_t{7}}));
        table.deleteRecord();
    }
    const ArchiveStore::Contents contents = open()->load();
    ASSERT_EQ(contents.records.size(), 4u);
    EXPECT_EQ(contents.records[2].asString("NAME"), "Geändert");
    EXPECT_EQ(contents.records[3].asInteger("ID"), kStoredNextId);
}

INSTANTIATE_TEST_SUITE_P(BothEngines, ArchiveStoreTest, ::testing::ValuesIn(kEngines),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs SQL on a test database as another program would.
void pgSql(const std::string& connection, const std::string& sql) {
    PGconn* conn = PQconnectdb(connection.c_str());
    PGresult* r = PQexec(conn, sql.c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    const std::string why = PQerrorMessage(conn);
    PQclear(r);
    PQfinish(conn);
    ASSERT_TRUE(ok) << why;
}

// Tables of the first version (no sampling date) are brought up to date keeping every value;
// tables of a later program are refused, unchanged.
TEST(PgItemStore, TablesOfEachVersionAreUpgradedAndLaterOnesRefused) {
    const std::string earlier = server().newDatabase();
    PgItemStore(earlier).writeAll(storedRecords(), kStoredNextId);
    const std::size_t firstFields = kSchemaVersions.front().fieldCount;
    std::string toFirstVersion;
    for (const FieldDef& f : tblItemFields().subspan(firstFields))
        toFirstVersion += "ALTER TABLE \"TblItem\" DROP COLUMN \"" + f.name + "\"; ";
    pgSql(earlier, toFirstVersion + "UPDATE \"ArchiveSchema\" SET version = 0");
    const ArchiveStore::Contents contents = PgItemStore(earlier).load();
    ASSERT_EQ(contents.records.size(), storedRecords().size());
    for (std::size_t i = 0; i < contents.records.size(); ++i) {
        Record want = storedRecords()[i];
        for (std::size_t f = firstFields; f < tblItemFields().size(); ++f)
            want.setValue(static_cast<int>(f), Value{});
        EXPECT_TRUE(contents.records[i] == want) << "record " << i;
    }

    const std::string later = server().newDatabase();
    PgItemStore(later).writeAll(storedRecords(), kStoredNextId);
    pgSql(later, "UPDATE \"ArchiveSchema\" SET version = " + std::to_string(kCurrentSchemaVersion + 1));
    try {
        PgItemStore store(later);
        ADD_FAILURE() << "tables of a later version were opened";
    } catch (const ArchiveNewerError& e) {
        EXPECT_NE(std::string(e.what()).find("newer version"), std::string::npos) << e.what();
    }
}

// The messages name the database and the host, never what the connection string holds besides.
TEST(PgItemStore, AnUnreachableServerIsNamedWithoutTheConnectionsSecrets) {
    try {
        PgItemStore store("postgresql://anna:secret-word@127.0.0.1:1/lab?connect_timeout=2");
        ADD_FAILURE() << "connected to nothing";
    } catch (const ArchiveError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("database lab on 127.0.0.1"), std::string::npos) << message;
        EXPECT_EQ(message.find("secret-word"), std::string::npos) << message;
    }
}

// Two workstations on one server: new records get IDs unique across both, and a change or delete of
// a record the other one changed since it was read is refused, the other's values kept.
TEST(PgItemStore, TwoWorkstationsNeverOverwriteEachOther) {
    const std::string archive = server().newDatabase();
    PgItemStore(archive).writeAll(storedRecords(), kStoredNextId);
    PgItemStore lab(archive), desk(archive);
    ArchiveTable labTable, deskTable;
    for (auto [store, table] : {std::pair{&lab, &labTable}, std::pair{&desk, &deskTable}}) {
        const ArchiveStore::Keys keys = store->keys();
        table->attach(*store, keys.keys, keys.nextId);
        table->setSink(store);
    }
    for (ArchiveTable* table : {&labTable, &deskTable, &labTable}) {
        table->append();
        table->setInteger("Satzart", 1);
        table->post();
    }
    EXPECT_EQ(labTable.current()->asInteger("ID"), kStoredNextId + 2);
    EXPECT_EQ(deskTable.current()->asInteger("ID"), kStoredNextId + 1);

    // Both open record 12; the desk saves first.
    for (ArchiveTable* table : {&labTable, &deskTable}) {
        ASSERT_TRUE(table->locate("ID", Value{std::int32_t{12}}));
        table->edit();
    }
    deskTable.setDouble("ALB_C", 230);
    deskTable.post();
    labTable.setDouble("ALB_C", 225);
    EXPECT_THROW(labTable.post(), ArchiveConflictError);
    EXPECT_EQ(labTable.state(), ArchiveTable::State::Edit); // the lab's values are still there
    EXPECT_EQ(labTable.current()->asDouble("ALB_C"), 225);
    EXPECT_EQ(PgItemStore(archive).fetch(12).asDouble("ALB_C"), 230);
    labTable.cancel();

    // Read again, the record can be changed; a delete of what the other changed since is refused.
    labTable.edit();
    EXPECT_EQ(labTable.current()->asDouble("ALB_C"), 230);
    labTable.setString("NAME", "Lab");
    ASSERT_NO_THROW(labTable.post());
    EXPECT_THROW(deskTable.deleteRecord(), ArchiveConflictError);
    const Record kept = PgItemStore(archive).fetch(12);
    EXPECT_EQ(kept.asString("NAME"), "Lab");
    EXPECT_EQ(kept.asDouble("ALB_C"), 230);
    EXPECT_EQ(PgItemStore(archive).load().records.size(), storedRecords().size() + 3);
}

// ITEM.DB into a PostgreSQL archive and back: each record once, a record the target holds with
// other values left alone and named.
TEST(ArchiveCopy, BetweenTheEnginesEachRecordOnceAndNothingOverwritten) {
    const std::string file = kEngines[0].newArchive();
    ItemStore(file).writeAll(storedRecords(), kStoredNextId);
    const std::string server = kEngines[1].newArchive();
    {
        ItemStore from(file);
        PgItemStore to(server);
        const ArchiveCopy first = copyArchive(from, to);
        EXPECT_EQ(first.copied, 4);
        EXPECT_EQ(to.load().records, storedRecords());
        const ArchiveCopy again = copyArchive(from, to);
        EXPECT_EQ(again.copied, 0);
        EXPECT_EQ(again.alreadyThere, 4);
        Record changed = fullRecord(12, 2);
        changed.setString("NAME", "Changed on the server");
        to.recordPosted(changed);
        const ArchiveCopy third = copyArchive(from, to);
        EXPECT_EQ(third.differing, std::vector<std::int32_t>{12});
        EXPECT_EQ(to.fetch(12).asString("NAME"), "Changed on the server");
    }
    const std::string back = kEngines[0].newArchive();
    PgItemStore from(server);
    ItemStore to(back);
    EXPECT_EQ(copyArchive(from, to).copied, 4);
    EXPECT_EQ(to.load().records, from.load().records);
}

// Several workstations save the same few records at once, each save read-modify-write of two
// fields kept equal: every save the server accepted is there (no lost update), every refused one
// was reported as a conflict, and a workstation killed in the middle leaves no half-written record.
TEST(PgItemStore, ConcurrentSavesLoseNothingAndAKilledClientLeavesNoHalfRecord) {
    constexpr int kClients = 4, kSaves = 100, kRecords = 10;
    const std::string archive = server().newDatabase();
    {
        std::vector<Record> records;
        for (std::int32_t id = 1; id <= kRecords; ++id) {
            Record r;
            r.setValue("ID", id);
            r.setInteger("Cell_Count", 0);
            r.setInteger("TP", 0);
            records.push_back(r);
        }
        PgItemStore(archive).writeAll(records, kRecords + 1);
    }
    // One save: the record as read, both fields one up.
    const auto save = [&](PgItemStore& store, std::int32_t id) {
        Record r = store.fetch(id);
        r.setInteger("Cell_Count", r.asInteger("Cell_Count") + 1);
        r.setInteger("TP", r.asInteger("TP") + 1);
        store.recordPosted(r);
    };
    std::vector<pid_t> clients;
    std::vector<std::filesystem::path> reports;
    for (int c = 0; c < kClients; ++c) {
        reports.push_back(kEngines[0].newArchive() + ".saves");
        const pid_t pid = fork();
        if (pid == 0) {
            std::vector<int> accepted(kRecords + 1), refused(kRecords + 1);
            try {
                PgItemStore store(archive);
                std::srand(static_cast<unsigned>(c + 1));
                for (int i = 0; i < kSaves; ++i) {
                    const std::int32_t id = 1 + std::rand() % kRecords;
                    try {
                        save(store, id);
                        ++accepted[id];
                    } catch (const ArchiveConflictError&) {
                        ++refused[id];
                    }
                }
            } catch (...) {
                _exit(2);
            }
            std::ofstream out(reports.back());
            for (int id = 1; id <= kRecords; ++id)
                out << accepted[id] << ' ' << refused[id] << '\n';
            out.close(); // _exit flushes nothing
            _exit(out ? 0 : 3);
        }
        clients.push_back(pid);
    }
    // A client that saves without end until it is killed.
    const pid_t doomed = fork();
    if (doomed == 0) {
        try {
            PgItemStore store(archive);
            for (std::int32_t i = 0;; ++i) {
                try {
                    save(store, 1 + i % kRecords);
                } catch (const ArchiveConflictError&) {
                }
            }
        } catch (...) {
        }
        _exit(2);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(doomed, SIGKILL);
    int status = 0;
    waitpid(doomed, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    std::vector<int> accepted(kRecords + 1);
    int refusedSaves = 0;
    for (std::size_t c = 0; c < clients.size(); ++c) {
        waitpid(clients[c], &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "client " << c;
        std::ifstream in(reports[c]);
        for (int id = 1; id <= kRecords; ++id) {
            int a = 0, r = 0;
            in >> a >> r;
            accepted[id] += a;
            refusedSaves += r;
        }
    }
    int total = 0;
    for (const Record& r : PgItemStore(archive).load().records) {
        const std::int32_t id = r.asInteger("ID");
        EXPECT_EQ(r.asInteger("Cell_Count"), r.asInteger("TP")) << "record " << id << " half written";
        // The killed client's saves come on top of those the others report.
        EXPECT_GE(r.asInteger("Cell_Count"), accepted[id]) << "record " << id << " lost a save";
        total += accepted[id];
    }
    EXPECT_EQ(total + refusedSaves, kClients * kSaves);
}

// The same without the killed client, so the count of each record is exactly what was accepted.
TEST(PgItemStore, ConcurrentSavesAreCountedExactly) {
    constexpr int kClients = 4, kSaves = 100, kRecords = 5;
    const std::string archive = server().newDatabase();
    {
        std::vector<Record> records;
        for (std::int32_t id = 1; id <= kRecords; ++id) {
            Record r;
            r.setValue("ID", id);
            r.setInteger("Cell_Count", 0);
            records.push_back(r);
        }
        PgItemStore(archive).writeAll(records, kRecords + 1);
    }
    std::vector<pid_t> clients;
    std::vector<std::filesystem::path> reports;
    for (int c = 0; c < kClients; ++c) {
        reports.push_back(kEngines[0].newArchive() + ".saves");
        const pid_t pid = fork();
        if (pid == 0) {
            std::vector<int> accepted(kRecords + 1);
            int refused = 0;
            try {
                PgItemStore store(archive);
                for (int i = 0; i < kSaves; ++i) {
                    const std::int32_t id = 1 + (i * 7 + c) % kRecords;
                    Record r = store.fetch(id);
                    r.setInteger("Cell_Count", r.asInteger("Cell_Count") + 1);
                    try {
                        store.recordPosted(r);
                        ++accepted[id];
                    } catch (const ArchiveConflictError&) {
                        ++refused;
                    }
                }
            } catch (...) {
                _exit(2);
            }
            std::ofstream out(reports.back());
            for (int id = 1; id <= kRecords; ++id)
                out << accepted[id] << '\n';
            out << refused << '\n';
            out.close(); // _exit flushes nothing
            _exit(out ? 0 : 3);
        }
        clients.push_back(pid);
    }
    std::vector<int> accepted(kRecords + 1);
    int refused = 0;
    for (std::size_t c = 0; c < clients.size(); ++c) {
        int status = 0;
        waitpid(clients[c], &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "client " << c;
        std::ifstream in(reports[c]);
        for (int id = 1; id <= kRecords; ++id) {
            int a = 0;
            in >> a;
            accepted[id] += a;
        }
        int r = 0;
        in >> r;
        refused += r;
    }
    int total = 0;
    for (const Record& r : PgItemStore(archive).load().records) {
        EXPECT_EQ(r.asInteger("Cell_Count"), accepted[r.asInteger("ID")]) << "record " << r.asInteger("ID");
        total += accepted[r.asInteger("ID")];
    }
    EXPECT_EQ(total + refused, kClients * kSaves);
}

} // namespace
} // namespace csf::test
