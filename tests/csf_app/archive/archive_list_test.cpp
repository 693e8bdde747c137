// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/archive/archive_list.h"
#include "csf_app/archive/item_store.h"
#include "csf_app/archive/search_text.h"
#include "tests/support/archive_fixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace csf::test {
namespace {

Date ymd(int y, unsigned m, unsigned d) {
    return Date{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
}

struct Entry {
    std::int32_t id;
    int kind;
    std::optional<std::int32_t> number;
    const char* name;
    std::optional<Date> sampled;
    std::optional<double> albQ;
    std::optional<Date> born;
    std::optional<std::int32_t> age;
    bool measlesRaised = false;
};

Record recordOf(const Entry& e) {
    Record r;
    r.setInteger("ID", e.id);
    r.setInteger("Satzart", e.kind);
    if (e.number)
        r.setInteger("CSF_ITEM_ID", *e.number);
    r.setString("NAME", e.name);
    if (e.sampled)
        r.setValue("SAMPLE_DATE", *e.sampled);
    if (e.born)
        r.setValue("Geburtsdatum", *e.born);
    if (e.albQ)
        r.setDouble("ALB_Q", *e.albQ);
    if (e.age)
        r.setInteger("AGE", *e.age);
    r.setBoolean("MEASLES_p", e.measlesRaised);
    return r;
}

const Entry kEntries[] = {
    {1, 2, 1, "Example", std::nullopt, 9.0, std::nullopt, 60},
    {10, 1, 112, "Müller, Jörg", ymd(2025, 3, 15), 12.0, ymd(2025, 1, 15),
     std::nullopt},                                                                      // 2 months: limit 15
    {11, 1, 100, "MULLER anna", ymd(2025, 5, 15), 12.0, ymd(2025, 1, 15), std::nullopt}, // 4 months: limit 10
    {12, 1, 101, "Zoë 12", std::nullopt, 8.1, std::nullopt, 60, true},                   // limit 8
    {13, 1, std::nullopt, "Åberg", ymd(2024, 12, 1), std::nullopt, std::nullopt, std::nullopt},
    {14, 3, 120, "Work Müller", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
};

class ArchiveListTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        std::filesystem::create_directories(archive().parent_path());
        store_ = std::make_unique<ItemStore>(archive());
        for (const Entry& e : kEntries)
            store_->recordPosted(recordOf(e));
        list_ = std::make_unique<ArchiveList>(archive());
    }
    std::vector<std::int32_t> ids(const ArchiveListQuery& q) const {
        std::vector<std::int32_t> out;
        for (const ArchiveListRow& row : list_->rows(q))
            out.push_back(row.id);
        return out;
    }
    std::unique_ptr<ItemStore> store_;
    std::unique_ptr<ArchiveList> list_;
};

TEST_F(ArchiveListTest, ListsArchiveRecordsWithTheirMarks) {
    const std::vector<ArchiveListRow> rows = list_->rows({});
    const std::vector<ArchiveListRow> expected = {
        {13, std::nullopt, "Åberg", ymd(2024, 12, 1), std::nullopt, false, false},
        {11, 100, "MULLER anna", ymd(2025, 5, 15), 12.0, true, false},
        {12, 101, "Zoë 12", std::nullopt, 8.1, true, true},
        {10, 112, "Müller, Jörg", ymd(2025, 3, 15), 12.0, false, false},
    };
    EXPECT_EQ(rows, expected);
}

TEST_F(ArchiveListTest, SearchMatchesNameWithoutCaseAndAccentsOrTheRecordNumber) {
    const struct {
        const char* search;
        std::vector<std::int32_t> ids;
    } cases[] = {
        {"", {13, 11, 12, 10}}, {"  ", {13, 11, 12, 10}}, {"muller", {11, 10}},
        {" MÜLLER ", {11, 10}}, {"jorg", {10}},           {"aberg", {13}},
        {"ZOE", {12}},          {"12", {12, 10}},         {"100", {11}},
        {"work", {}},           {"müller, j", {10}},      {"%", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ids({c.search}), c.ids) << '"' << c.search << '"';
}

TEST_F(ArchiveListTest, SortsByEveryColumnBothWays) {
    using C = ArchiveListColumn;
    const struct {
        C column;
        std::vector<std::int32_t> ascending;
    } cases[] = {
        {C::RecordNumber, {13, 11, 12, 10}},  {C::Name, {13, 11, 10, 12}},
        {C::SamplingDate, {12, 13, 10, 11}},  {C::AlbQ, {13, 12, 10, 11}},
        {C::AboveAgeLimit, {10, 13, 11, 12}}, {C::IndexRaised, {10, 11, 13, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.column));
        EXPECT_EQ(ids({"", c.column, false}), c.ascending);
        // Descending turns the order of the values round; equal values stay in ID order.
        const std::vector<std::int32_t> descending = ids({"", c.column, true});
        ASSERT_EQ(descending.size(), c.ascending.size());
        const auto rows = list_->rows({"", c.column, true});
        for (std::size_t i = 1; i < rows.size(); ++i) {
            const auto key = [&](const ArchiveListRow& r) {
                switch (c.column) {
                case C::RecordNumber:
                    return r.recordNumber.value_or(-1) * 1.0;
                case C::AlbQ:
                    return r.albQ.value_or(-1);
                case C::AboveAgeLimit:
                    return r.aboveAgeLimit * 1.0;
                case C::IndexRaised:
                    return r.indexRaised * 1.0;
                default:
                    return 0.0;
                }
            };
            EXPECT_GE(key(rows[i - 1]), key(rows[i]));
        }
    }
    EXPECT_EQ(ids({"", C::Name, true}), (std::vector<std::int32_t>{12, 10, 11, 13}));
}

TEST_F(ArchiveListTest, SeesWhatTheStoreCommitsAfterItWasOpened) {
    store_->recordPosted(
        recordOf({20, 1, 130, "Neu", std::nullopt, std::nullopt, std::nullopt, std::nullopt}));
    store_->recordDeleted(12);
    EXPECT_EQ(ids({}), (std::vector<std::int32_t>{13, 11, 10, 20}));
}

TEST(SearchText, FoldsCaseAndAccents) {
    const std::pair<const char*, const char*> cases[] = {
        {"Müller", "muller"}, {"MÜLLER", "muller"},
        {"Zoë", "zoe"},       {"Åberg", "aberg"},
        {"ÉCOLE", "ecole"},   {"Çelik", "celik"},
        {"Łódź", "łodz"},     {"ABC 12-x", "abc 12-x"},
        {"Straße", "straße"}, {"", ""},
        {"ΣΟΦΊΑ", "σοφια"},   {"e\xCC\x81", "e"},
    };
    for (const auto& [text, folded] : cases)
        EXPECT_EQ(foldForSearch(text), folded) << text;
}

} // namespace
} // namespace csf::test
namespace csf::test {
namespace {

// A file of the first schema version, read where it may not be upgraded: listed without
// sampling dates, sortable by them.
TEST_F(DataFolderTest, FileWithoutTheSamplingDateIsListed) {
    std::filesystem::create_directories(archive().parent_path());
    std::filesystem::copy_file(std::filesystem::path(TEST_DATA_DIR) / "ITEM_version_0.DB", archive());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(archive().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE TblItem SET Satzart = 1", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const ArchiveList list(archive());
    for (const ArchiveListColumn column :
         {ArchiveListColumn::RecordNumber, ArchiveListColumn::SamplingDate}) {
        const std::vector<ArchiveListRow> rows = list.rows({"", column});
        ASSERT_EQ(rows.size(), 4u);
        for (const ArchiveListRow& row : rows)
            EXPECT_FALSE(row.samplingDate) << row.id;
    }
}

} // namespace
} // namespace csf::test
