// SPDX-License-Identifier: GPL-3.0-or-later
// spinora3-batch --copy-archive between two ITEM.DB files, as a process (the engines themselves,
// PostgreSQL included, are tested in tests/csf_app/archive).
#include "tests/tools/spinora3_batch/batch_run.h"

#include "csf_app/archive/archive_lock.h"
#include "csf_app/archive/item_store.h"

#include <gtest/gtest.h>

namespace {

csf::Record archived(std::int32_t id, const std::string& name) {
    csf::Record r;
    r.setValue("ID", id);
    r.setInteger("Satzart", 1);
    r.setInteger("CSF_ITEM_ID", 100 + id);
    r.setString("NAME", name);
    r.setDouble("ALB_C", 220.5);
    return r;
}

TEST(CopyArchive, CopiesEachRecordOnceAndLeavesADifferingOneAlone) {
    const auto from = batch_test::scratchFile("FROM.DB");
    const auto to = batch_test::scratchFile("TO.DB");
    csf::ItemStore(from).writeAll({archived(1, "Anna"), archived(2, "Bernd")}, 3);

    const auto first = batch_test::run({"--copy-archive", from.string(), to.string()});
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, "2 records copied and read back, 0 already there\n");
    EXPECT_EQ(csf::ItemStore(to).load().records, csf::ItemStore(from).load().records);

    const auto again = batch_test::run({"--copy-archive", from.string(), to.string()});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, "0 records copied and read back, 2 already there\n");

    csf::ItemStore(to).recordPosted(archived(2, "Changed"));
    csf::ItemStore(from).recordPosted(archived(3, "Clara"));
    const auto differing = batch_test::run({"--copy-archive", from.string(), to.string()});
    EXPECT_EQ(differing.status, 1);
    EXPECT_EQ(differing.out, "1 records copied and read back, 1 already there\n");
    EXPECT_NE(differing.err.find("ID 2 differs"), std::string::npos) << differing.err;
    EXPECT_EQ(csf::ItemStore(to).load().records.at(1).asString("NAME"), "Changed");
}

TEST(CopyArchive, AMissingSourceIsRefusedAndNotMade) {
    const auto from = batch_test::scratchFile("MISSING.DB");
    const auto result =
        batch_test::run({"--copy-archive", from.string(), batch_test::scratchFile("T.DB").string()});
    EXPECT_EQ(result.status, 2);
    EXPECT_FALSE(std::filesystem::exists(from));
}

TEST(CopyArchive, AnArchiveInUseIsRefusedAndNeitherIsChanged) {
    const auto from = batch_test::scratchFile("IN_USE.DB");
    const auto to = batch_test::scratchFile("OTHER.DB");
    csf::ItemStore(from).writeAll({archived(1, "Anna")}, 2);
    const csf::ArchiveLock running(to); // as a running Spinora3 holds it
    const auto result = batch_test::run({"--copy-archive", from.string(), to.string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.out.empty());
    EXPECT_NE(result.err.find(to.string()), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(to));
}

} // namespace
