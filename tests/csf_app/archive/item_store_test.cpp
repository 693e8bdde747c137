// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/archive/archive_error.h"
#include "csf_app/archive/archive_lock.h"
#include "csf_app/archive/item_schema.h"
#include "csf_app/archive/item_store.h"
#include "csf_app/archive/schema_versions.h"
#include "tests/csf_app/archive/kill_at_file_change.h"
#include "tests/csf_app/archive/stored_records.h"
#include "tests/support/archive_fixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace csf::test {
namespace {

// An ITEM.DB as each released version of the program wrote it (write_stored_version): the records
// of storedRecords(), each with the fields of its version, and the counter at 39.
struct StoredVersion {
    int version;
    const char* file;
};
const StoredVersion kStoredVersions[] = {
    {0, "ITEM_version_0.DB"}, {1, "ITEM_version_1.DB"}, {2, "ITEM_version_2.DB"}};

std::filesystem::path storedFile(int version) {
    return std::filesystem::path(TEST_DATA_DIR) / kStoredVersions[version].file;
}

// The records of a stored file of `version` as a later program reads them: the fields of that
// version as stored, every later field empty.
void expectStoredRecords(const std::vector<Record>& got, int version) {
    const std::size_t known = fieldsOfVersion(version).size();
    for (const Record& want : storedRecords()) {
        const std::int32_t id = want.asInteger("ID");
        const auto found =
            std::find_if(got.begin(), got.end(), [&](const Record& r) { return r.asInteger("ID") == id; });
        ASSERT_NE(found, got.end()) << "ID " << id;
        for (std::size_t i = 0; i < tblItemFields().size(); ++i) {
            const int n = static_cast<int>(i);
            if (i < known)
                EXPECT_EQ(found->value(n), want.value(n))
                    << "ID " << id << ", field " << tblItemFields()[i].name;
            else
                EXPECT_EQ(found->value(n), Value{}) << "ID " << id << ", field " << tblItemFields()[i].name;
        }
    }
}

// Whether the error tells the user that the file-size limit left no room.
bool saysFileTooLarge(const ArchiveError& e) {
    const std::string message = e.what();
    return message.find("no room to write") != std::string::npos &&
           message.find("File too large") != std::string::npos;
}

class ItemStoreTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        std::filesystem::create_directories(archive().parent_path());
    }
    // Runs SQL on the archive file as another program would.
    void sql(const std::string& statements) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(archive().c_str(), &db), SQLITE_OK);
        char* err = nullptr;
        const int rc = sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &err);
        const std::string msg = err ? err : "";
        sqlite3_free(err);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << msg;
    }
    std::vector<std::string> sqlColumn(const std::string& query) {
        sqlite3* db = nullptr;
        sqlite3_open(archive().c_str(), &db);
        sqlite3_stmt* st = nullptr;
        std::vector<std::string> out;
        if (sqlite3_prepare_v2(db, query.c_str(), -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        sqlite3_close(db);
        return out;
    }
};

TEST_F(ItemStoreTest, EveryFieldComesBackExactlyIncludingEmptyOnes) {
    const std::vector<Record> records = {fullRecord(1, 1), emptyRecord(2), zeroRecord(4), fullRecord(9, 2)};
    const std::vector<std::pair<const char*, std::function<void(ItemStore&)>>> writes = {
        {"post by post",
         [&](ItemStore& s) {
             for (const Record& r : records)
                 s.recordPosted(r);
         }},
        {"whole table", [&](ItemStore& s) { s.writeAll(records, 12); }},
    };
    for (const auto& [how, write] : writes) {
        std::filesystem::remove(archive());
        {
            ItemStore store(archive());
            write(store);
        }
        const ItemStore again(archive());
        const ItemStore::Contents loaded = again.load();
        ASSERT_EQ(loaded.records.size(), records.size()) << how;
        for (std::size_t i = 0; i < records.size(); ++i)
            EXPECT_EQ(loaded.records[i], records[i]) << how << ", record " << i;
        EXPECT_TRUE(loaded.records[1].isEmpty("AGE"));
        EXPECT_FALSE(loaded.records[2].isEmpty("AGE"));
    }
}

TEST_F(ItemStoreTest, FileHoldsTheFieldAndIndexDefinitions) {
    { ItemStore store(archive()); }
    std::vector<std::string> expected;
    for (const FieldDef& f : tblItemFields())
        expected.push_back(f.name);
    EXPECT_EQ(sqlColumn("SELECT name FROM pragma_table_info('TblItem')"), expected);
    EXPECT_EQ(sqlColumn("SELECT name || ' ' || \"unique\" FROM pragma_index_list('TblItem') ORDER BY name"),
              (std::vector<std::string>{"TblItemID 1", "TblItemList 0", "TblItemName 0"}));
    EXPECT_EQ(sqlColumn("SELECT name || ' ' || coll FROM pragma_index_xinfo('TblItemName') WHERE key"),
              (std::vector<std::string>{"NAME NOCASE", "Satzart BINARY"}));
    EXPECT_FALSE(std::filesystem::exists(archive().string() + ".new"));
}

TEST_F(ItemStoreTest, DeletedIdsStayUsedAfterAReload) {
    {
        ItemStore store(archive());
        store.recordPosted(fullRecord(1, 1));
        store.recordPosted(fullRecord(2, 1));
        store.recordDeleted(2);
    }
    const ItemStore::Contents c = ItemStore(archive()).load();
    ASSERT_EQ(c.records.size(), 1u);
    EXPECT_EQ(c.nextId, 3);
}

// Damaged archives of several kinds: never overwritten, kept aside, and the program starts
// with the examples only.
TEST_F(ItemStoreTest, DamagedFileIsKeptAsideAndANewArchiveStarted) {
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const std::vector<Case> cases = {
        {"not a database",
         [&] { std::ofstream(archive()) << "Spinora archive\n"
                                        << std::string(5000, 'x'); }},
        {"empty file", [&] { std::ofstream(archive()).flush(); }},
        {"other fields", [&] { sql("CREATE TABLE TblItem (ID INTEGER PRIMARY KEY, NAME TEXT)"); }},
        {"missing index",
         [&] {
             { ItemStore s(archive()); }
             sql("DROP INDEX TblItemName");
         }},
        {"names compared with regard to case",
         [&] {
             { ItemStore s(archive()); }
             sql("DROP INDEX TblItemName; CREATE INDEX TblItemName ON TblItem (NAME, Satzart)");
         }},
        {"value not fitting its field",
         [&] {
             { ItemStore s(archive()); }
             sql("INSERT INTO TblItem (ID, AGE) VALUES (1, 'sixty')");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(archive().parent_path());
        std::filesystem::create_directories(archive().parent_path());
        c.make();
        const std::string before = fileBytes(archive());
        std::vector<std::string> messages;
        {
            App app(archive());
            messages = app.dm.messages();
            EXPECT_TRUE(app.dm.saving());
            EXPECT_EQ(app.table().records().size(), 5u);
            app.dm.DataModuleDestroy();
        }
        std::vector<std::filesystem::path> aside;
        for (const auto& entry : std::filesystem::directory_iterator(archive().parent_path()))
            if (entry.path().filename().string().starts_with("ITEM.DB.damaged-"))
                aside.push_back(entry.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(aside[0].filename().string().size(), std::string("ITEM.DB.damaged-YYYYMMDD-HHMMSS").size());
        EXPECT_EQ(fileBytes(aside[0]), before);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find(archive().string()), std::string::npos) << messages[0];
        EXPECT_NE(messages[0].find(aside[0].string()), std::string::npos) << messages[0];
        EXPECT_EQ(ItemStore(archive()).load().records.size(), 5u);
    }
}

TEST_F(ItemStoreTest, TwoDamagedFilesInOneSecondGetTwoNames) {
    std::ofstream(archive()) << "first";
    const auto a = keepDamagedAside(archive(), 1000000000);
    std::ofstream(archive()) << "second";
    const auto b = keepDamagedAside(archive(), 1000000000);
    EXPECT_NE(a, b);
    EXPECT_EQ(fileBytes(a), "first");
    EXPECT_EQ(fileBytes(b), "second");
}

TEST_F(ItemStoreTest, UnreadableArchiveIsReportedAndNeverWritten) {
    const std::filesystem::path folder = archive().parent_path();
    struct Case {
        const char* what;
        std::filesystem::path blocked; // what stands in the way, unchanged afterwards
        const char* reason;
    };
    const Case cases[] = {
        {"a folder in place of the file", archive(), "unable to open"},
        {"a file in place of the folder", folder, "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(folder);
        if (c.blocked == folder)
            std::ofstream(folder) << "not a folder";
        else
            std::filesystem::create_directories(archive());
        App app(archive());
        ASSERT_EQ(app.dm.messages().size(), 1u);
        const std::string& message = app.dm.messages()[0];
        EXPECT_NE(message.find(archive().string()), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_FALSE(app.dm.saving());
        EXPECT_EQ(app.table().records().size(), 5u); // the examples, in memory
        app.dm.DataModuleDestroy();
        if (c.blocked == folder)
            EXPECT_EQ(fileBytes(folder), "not a folder");
        else
            EXPECT_TRUE(std::filesystem::is_empty(archive()));
    }
}

// The exit code of a child process that runs `body`: 0 when it returns true, 1 when false,
// 2 when it throws.
template <class F> int inChild(F body) {
    const pid_t pid = fork();
    if (pid == 0) {
        int code = 2;
        try {
            code = body() ? 0 : 1;
        } catch (...) {
        }
        _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

TEST_F(ItemStoreTest, RecordPostedByAKilledProgramIsThereAtTheNextStart) {
    const int status = inChild([&] {
        App app(archive());
        app.view.CornerDiagnosticClick();
        app.table().setString("NAME", "Killed");
        app.table().setDouble("ALB_C", 250);
        app.table().setDouble("ALB_S", 40);
        app.view.ArchiveBtnClick();
        kill(getpid(), SIGKILL);
        return false;
    });
    ASSERT_EQ(status, -SIGKILL);
    App app(archive());
    EXPECT_TRUE(app.dm.messages().empty());
    app.view.CornerArchiveClick();
    ASSERT_EQ(app.table().recordCount(), 1);
    const Record& r = *app.table().current();
    EXPECT_EQ(r.asString("NAME"), "Killed");
    EXPECT_EQ(r.asInteger("CSF_ITEM_ID"), 101);
    EXPECT_DOUBLE_EQ(r.asDouble("ALB_Q"), 6.2); // recalculated before the post
    EXPECT_EQ(app.numbers.LastID, 101);
}

TEST_F(ItemStoreTest, SecondRunningProgramIsRefusedAndWritesNothing) {
    App first(archive());
    first.view.CornerDiagnosticClick();
    first.view.CornerArchiveClick(); // posts the work record
    const std::string before = fileBytes(archive());
    const int refused = inChild([&] {
        try {
            Tdm second(archive());
        } catch (const ArchiveInUseError& e) {
            return std::string(e.what()).find(archive().string()) != std::string::npos;
        }
        return false;
    });
    EXPECT_EQ(refused, 0);
    EXPECT_THROW(Tdm again(archive()), ArchiveInUseError); // also within one process
    EXPECT_EQ(fileBytes(archive()), before);
    first.dm.DataModuleDestroy();
}

// A lock file that is a symbolic link or not a regular file is refused: nothing is created or
// locked elsewhere, and the program goes on without the archive, saying why.
TEST_F(ItemStoreTest, LockFileThatIsNoPlainFileIsRefused) {
    const std::filesystem::path lock = ArchiveLock::lockPath(archive());
    const std::filesystem::path outside = root_ / "outside";
    const struct {
        const char* what;
        std::function<void()> make;
        const char* reason;
    } cases[] = {
        {"link", [&] { std::filesystem::create_symlink(outside, lock); }, "symbolic link"},
        {"fifo", [&] { ASSERT_EQ(mkfifo(lock.c_str(), 0600), 0); }, "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(lock);
        c.make();
        Tdm dm(archive());
        ASSERT_EQ(dm.messages().size(), 1u);
        EXPECT_NE(dm.messages()[0].find(lock.string()), std::string::npos) << dm.messages()[0];
        EXPECT_NE(dm.messages()[0].find(c.reason), std::string::npos) << dm.messages()[0];
        EXPECT_FALSE(std::filesystem::exists(outside));
        EXPECT_FALSE(std::filesystem::exists(archive()));
    }
}

TEST_F(ItemStoreTest, ArchiveIsFreeAgainAfterTheProgramEnds) {
    { App first(archive()); }
    EXPECT_NO_THROW(App second(archive()));
}

TEST_F(ItemStoreTest, FailedWriteIsReportedAndLeavesTheFileWhole) {
    const int status = inChild([&] {
        App app(archive());
        app.view.CornerDiagnosticClick();
        app.table().setString("NAME", "Lost");
        // From here on no file may grow: every write fails as on a full disk, and the process
        // is not ended for trying.
        const rlimit limit{0, 0};
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            app.view.ArchiveBtnClick();
        } catch (const ArchiveError& e) {
            const std::string message = e.what();
            return message.find(archive().string()) != std::string::npos &&
                   message.find("no room to write") != std::string::npos && app.table().editing() &&
                   app.table().current()->asString("NAME") == "Lost";
        }
        return false;
    });
    EXPECT_EQ(status, 0);
    const ItemStore::Contents c = ItemStore(archive()).load();
    EXPECT_EQ(c.records.size(), 5u);
    for (const Record& r : c.records)
        EXPECT_EQ(r.asInteger("Satzart"), 2);
}

TEST_F(ItemStoreTest, EditsPendingAtExitAreDroppedAndPostsKept) {
    {
        App app(archive());
        app.view.CornerDiagnosticClick();
        app.table().setString("NAME", "Work");
        app.view.CornerArchiveClick(); // the view change posts the work record
        app.dm.DataModuleDestroy();
    }
    {
        App app(archive());
        app.view.CornerDiagnosticClick();
        app.table().setDouble("ALB_C", 999);
        app.dm.DataModuleDestroy();
    }
    App app(archive());
    app.view.CornerDiagnosticClick();
    EXPECT_EQ(app.table().current()->asString("NAME"), "Work");
    EXPECT_TRUE(app.table().current()->isEmpty("ALB_C"));
    EXPECT_EQ(app.table().records().size(), 6u);
}

// Every post was written when it happened: the end of the program drops the pending edit and
// leaves the file exactly as the last post left it (no rewrite of the whole table).
TEST_F(ItemStoreTest, EndOfProgramLeavesTheFileAsTheLastPostLeftIt) {
    std::string afterPost;
    std::filesystem::file_time_type writtenAt;
    {
        App app(archive());
        app.view.CornerDiagnosticClick();
        app.table().setString("NAME", "Posted");
        app.view.ArchiveBtnClick();
        app.view.CornerDiagnosticClick();
        afterPost = fileBytes(archive());
        writtenAt = std::filesystem::last_write_time(archive());
        app.table().setString("NAME", "Pending");
    }
    EXPECT_TRUE(fileBytes(archive()) == afterPost); // not EXPECT_EQ: the bytes would fill the log
    EXPECT_EQ(std::filesystem::last_write_time(archive()), writtenAt);
    std::vector<std::string> names;
    for (const Record& r : ItemStore(archive()).load().records)
        names.push_back(r.asString("NAME"));
    EXPECT_NE(std::find(names.begin(), names.end(), "Posted"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "Pending"), names.end());
}

TEST_F(ItemStoreTest, UpgradeThatCannotBeWrittenLeavesTheFileAsItWas) {
    std::filesystem::copy_file(storedFile(0), archive());
    const std::string before = fileBytes(archive());
    const int status = inChild([&] {
        const rlimit limit{0, 0};
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            ItemStore store(archive());
        } catch (const ArchiveDamagedError&) {
            return false;
        } catch (const ArchiveError& e) {
            const std::string message = e.what();
            return message.find(archive().string()) != std::string::npos &&
                   message.find("no room to write") != std::string::npos;
        }
        return false;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(fileBytes(archive()), before);
    EXPECT_FALSE(std::filesystem::exists(archive().string() + "-journal"));
    EXPECT_EQ(ItemStore(archive()).load().records.size(), 4u);
}

TEST_F(ItemStoreTest, GrowingPastTheFileSizeLimitIsReportedAsNoRoom) {
    { ItemStore store(archive()); }
    const int status = inChild([&] {
        ItemStore store(archive());
        const rlimit limit{std::filesystem::file_size(archive()) + 3 * 4096, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            for (std::int32_t id = 100; id < 5000; ++id)
                store.recordPosted(fullRecord(id, 1));
        } catch (const ArchiveError& e) {
            return saysFileTooLarge(e);
        }
        return false;
    });
    EXPECT_EQ(status, 0);
    EXPECT_NO_THROW(ItemStore(archive()).load());
    // Opening writes the list's index when it is missing; the file must grow for it.
    sql("DROP INDEX TblItemList");
    sql("VACUUM");
    const int opening = inChild([&] {
        const rlimit limit{std::filesystem::file_size(archive()), RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            ItemStore store(archive());
        } catch (const ArchiveError& e) {
            return std::string(e.what()).find("no room to write") != std::string::npos;
        }
        return false;
    });
    EXPECT_EQ(opening, 0);
}

TEST(StoredVersions, EveryVersionOfTheSchemaHasAStoredFile) {
    ASSERT_EQ(std::size(kStoredVersions), kSchemaVersions.size());
    for (std::size_t v = 0; v < kSchemaVersions.size(); ++v) {
        EXPECT_EQ(kStoredVersions[v].version, kSchemaVersions[v].number);
        EXPECT_TRUE(std::filesystem::exists(storedFile(static_cast<int>(v)))) << kStoredVersions[v].file;
    }
}

class StoredVersionTest : public ItemStoreTest, public ::testing::WithParamInterface<StoredVersion> {
protected:
    void SetUp() override {
        ItemStoreTest::SetUp();
        std::filesystem::copy_file(storedFile(GetParam().version), archive());
        ASSERT_EQ(sqlColumn("PRAGMA user_version"),
                  std::vector<std::string>{std::to_string(GetParam().version)});
    }
    std::vector<std::string> columnNames() {
        return sqlColumn("SELECT name FROM pragma_table_info('TblItem')");
    }
    static std::vector<std::string> fieldNames(int version) {
        std::vector<std::string> names;
        for (const FieldDef& f : fieldsOfVersion(version))
            names.push_back(f.name);
        return names;
    }
};

TEST_P(StoredVersionTest, IsUpgradedInPlaceKeepingEveryValue) {
    {
        App app(archive());
        EXPECT_TRUE(app.dm.messages().empty());
        EXPECT_TRUE(app.dm.saving());
        expectStoredRecords(app.table().records(), GetParam().version);
        EXPECT_EQ(app.table().nextId(), 45); // the stored counter (39), then the five examples
        app.dm.DataModuleDestroy();
    }
    EXPECT_EQ(sqlColumn("PRAGMA user_version"),
              std::vector<std::string>{std::to_string(kCurrentSchemaVersion)});
    EXPECT_EQ(columnNames(), fieldNames(kCurrentSchemaVersion));
    EXPECT_EQ(sqlColumn("SELECT name FROM pragma_index_list('TblItem') WHERE name = 'TblItemList'"),
              std::vector<std::string>{"TblItemList"});
    // Every field of the current version, the new ones too, is stored and read back.
    ItemStore(archive()).recordPosted(fullRecord(50, 3));
    const ItemStore::Contents again = ItemStore(archive()).load();
    ASSERT_EQ(again.records.size(), 4u + 5u + 1u); // the stored ones, the examples, the new one
    EXPECT_TRUE(again.records.back() == fullRecord(50, 3));
}

// A program killed at any change of the files during the upgrade leaves an archive of one of
// the versions, whole; the next start finishes the upgrade with every value kept.
TEST_P(StoredVersionTest, KilledAtAnyChangeOfTheUpgradeLeavesAVersionItHad) {
    const std::string stored = fileBytes(archive());
    int kills = 0;
    for (long n = 1; n < 500; ++n) {
        SCOPED_TRACE("killed at change " + std::to_string(n));
        std::filesystem::remove_all(archive().parent_path());
        std::filesystem::create_directories(archive().parent_path());
        std::ofstream(archive(), std::ios::binary) << stored;
        const int status = inChild([&] {
            killAtFileChange(n);
            ItemStore store(archive());
            return true;
        });
        if (status == 0)
            break; // the upgrade made fewer changes than n
        ASSERT_EQ(status, -SIGKILL);
        ++kills;
        // Reading the file as any program would (SQLite rolls back what a killed one left).
        const std::vector<std::string> version = sqlColumn("PRAGMA user_version");
        ASSERT_EQ(version.size(), 1u);
        const int at = std::stoi(version[0]);
        EXPECT_GE(at, GetParam().version);
        EXPECT_LE(at, kCurrentSchemaVersion);
        EXPECT_EQ(columnNames(), fieldNames(at));
        App app(archive());
        EXPECT_TRUE(app.dm.messages().empty()) << app.dm.messages()[0];
        expectStoredRecords(app.table().records(), GetParam().version);
        app.dm.DataModuleDestroy();
        EXPECT_EQ(columnNames(), fieldNames(kCurrentSchemaVersion));
    }
    if (GetParam().version < kCurrentSchemaVersion) {
        EXPECT_GT(kills, 2);
    }
}

TEST_P(StoredVersionTest, IsReadForReadingOnlyWithoutAChange) {
    const std::string before = fileBytes(archive());
    {
        ItemStore store(archive(), ItemStore::Access::ReadOnly);
        EXPECT_TRUE(store.readOnly());
        EXPECT_EQ(store.schemaVersion(), GetParam().version);
        expectStoredRecords(store.load().records, GetParam().version);
        try {
            store.recordPosted(fullRecord(50, 3));
            ADD_FAILURE() << "a post to an archive open for reading only went through";
        } catch (const ArchiveError& e) {
            EXPECT_NE(std::string(e.what()).find("reading only"), std::string::npos) << e.what();
        }
        EXPECT_THROW(store.recordDeleted(3), ArchiveError);
    }
    EXPECT_TRUE(fileBytes(archive()) == before); // not EXPECT_EQ: the bytes would fill the log
}

INSTANTIATE_TEST_SUITE_P(EachReleasedVersion, StoredVersionTest, ::testing::ValuesIn(kStoredVersions),
                         [](const auto& info) { return "version_" + std::to_string(info.param.version); });

// A file of a later program: its records are shown, nothing is written, the file stays where it
// is (it is not damaged) and the user is told why nothing can be saved.
TEST_F(ItemStoreTest, FileOfANewerVersionIsOpenedForReadingOnlyAndNeverChanged) {
    const std::string later = std::to_string(kCurrentSchemaVersion + 1);
    struct Case {
        const char* what;
        std::string change;
        bool readable; // whether this program can read its own fields from it
    };
    const Case cases[] = {
        {"a field appended",
         "ALTER TABLE TblItem ADD COLUMN LATER_FIELD DOUBLE; UPDATE TblItem SET LATER_FIELD = 1.5;", true},
        {"a table added", "CREATE TABLE LaterTable (ID INTEGER PRIMARY KEY);", true},
        {"a field of this program's changed", "ALTER TABLE TblItem RENAME COLUMN AGE TO AGE_YEARS;", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(archive().parent_path());
        std::filesystem::create_directories(archive().parent_path());
        std::filesystem::copy_file(storedFile(kCurrentSchemaVersion), archive());
        sql(c.change + "PRAGMA user_version = " + later);
        const std::string before = fileBytes(archive());
        {
            App app(archive());
            ASSERT_EQ(app.dm.messages().size(), 1u);
            const std::string& message = app.dm.messages()[0];
            EXPECT_NE(message.find(archive().string()), std::string::npos) << message;
            EXPECT_NE(message.find("newer version"), std::string::npos) << message;
            EXPECT_NE(message.find("schema version " + later), std::string::npos) << message;
            EXPECT_FALSE(app.dm.saving());
            EXPECT_EQ(app.dm.readingOnly(), c.readable);
            if (c.readable) {
                EXPECT_NE(message.find("reading only"), std::string::npos) << message;
                expectStoredRecords(app.table().records(), kCurrentSchemaVersion);
            }
            EXPECT_EQ(app.table().records().size(), (c.readable ? 4u : 0u) + 5u); // and the examples
            app.dm.DataModuleDestroy();
        }
        EXPECT_TRUE(fileBytes(archive()) == before);
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(archive().parent_path()))
            files.push_back(entry.path().filename().string());
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, (std::vector<std::string>{"ITEM.DB", "ITEM.DB.lock"}));
    }
}

// A save through the window, with the file-size limit anywhere below what the save needs: the
// journal (which holds every page the save changes) reaches the limit first when it is low, the
// file itself when it is near the file's size. Each reads as no room, and the file stays whole.
TEST_F(ItemStoreTest, SavingPastTheFileSizeLimitReadsNoRoomWhereverTheLimitFalls) {
    {
        ItemStore store(archive());
        std::vector<Record> records;
        for (std::int32_t id = 100; id < 300; ++id)
            records.push_back(fullRecord(id, id));
        store.writeAll(records, 300);
    }
    const auto size = static_cast<long>(std::filesystem::file_size(archive()));
    std::vector<long> limits;
    for (long k = 1; k <= 24; ++k)
        limits.push_back(k * 1024);
    for (long k = -4; k <= 0; ++k)
        limits.push_back(size + k * 1024);
    for (const long limit : limits) {
        SCOPED_TRACE("file-size limit " + std::to_string(limit) + " bytes, archive " + std::to_string(size));
        const int status = inChild([&] {
            App app(archive());
            const rlimit fileSize{static_cast<rlim_t>(limit), RLIM_INFINITY};
            setrlimit(RLIMIT_FSIZE, &fileSize);
            app.view.CornerDiagnosticClick();
            app.table().setString("NAME", "Past the limit");
            try {
                app.view.ArchiveBtnClick();
            } catch (const ArchiveError& e) {
                return saysFileTooLarge(e);
            }
            return false;
        });
        EXPECT_EQ(status, 0);
        const ItemStore::Contents after = ItemStore(archive()).load();
        EXPECT_EQ(after.records.size(), 200u + 5u);
    }
}

// An archive whose file or folder this user may not write: its records are read without a
// lock file and without a change, and the user is told that nothing can be saved. Root may write
// anything, so the program runs as an ordinary user then.
TEST_F(ItemStoreTest, ArchiveThatMayNotBeWrittenIsOpenedForReadingOnly) {
    const std::filesystem::path folder = archive().parent_path();
    struct Case {
        const char* what;
        std::filesystem::path readOnly;
        const char* told;
    };
    const Case cases[] = {
        {"read-only folder", folder, "its folder"},
        {"read-only file", archive(), "the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(storedFile(kCurrentSchemaVersion), archive());
        std::filesystem::permissions(root_, std::filesystem::perms(0755));
        std::filesystem::permissions(folder, std::filesystem::perms(0755));
        std::filesystem::permissions(c.readOnly, std::filesystem::perms(c.readOnly == folder ? 0555 : 0444));
        const std::string before = fileBytes(archive());
        const int status = inChild([&] {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                return false;
            App app(archive());
            const std::string message = app.dm.messages().empty() ? "" : app.dm.messages()[0];
            return app.dm.messages().size() == 1 && message.find(c.told) != std::string::npos &&
                   message.find("reading only") != std::string::npos && app.dm.readingOnly() &&
                   !app.dm.saving() && app.dm.savingRefusal().starts_with("Open for reading only") &&
                   app.table().records().size() == 4u + 5u && app.byId(3) == fullRecord(3, 1);
        });
        EXPECT_EQ(status, 0);
        std::filesystem::permissions(folder, std::filesystem::perms(0755));
        EXPECT_TRUE(fileBytes(archive()) == before);
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            files.push_back(entry.path().filename().string());
        EXPECT_EQ(files, std::vector<std::string>{"ITEM.DB"});
    }
}

// The window's table keeps no copy of the archive: what it shows is read from the file when it is
// shown, so a change to the file shows at the next move to the record.
TEST_F(ItemStoreTest, TableShowsTheRecordsAsTheFileHoldsThem) {
    std::filesystem::copy_file(storedFile(kCurrentSchemaVersion), archive());
    App app(archive());
    sql("UPDATE TblItem SET NAME = 'Changed in the file' WHERE ID = 12");
    ASSERT_TRUE(app.table().locate("ID", Value{std::int32_t{12}}));
    EXPECT_EQ(app.table().current()->asString("NAME"), "Changed in the file");
}

} // namespace
} // namespace csf::test
