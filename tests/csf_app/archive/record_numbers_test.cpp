// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/archive/record_numbers.h"

#include "csf_app/archive/archive_error.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

namespace csf {
namespace {

// A table of records with these record numbers (nothing for an empty one), IDs 1, 2, ...
ArchiveTable tableOf(const std::vector<std::optional<int>>& numbers) {
    std::vector<Record> records;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        Record r;
        r.setValue("ID", static_cast<std::int32_t>(i + 1));
        if (numbers[i])
            r.setInteger("CSF_ITEM_ID", *numbers[i]);
        records.push_back(r);
    }
    ArchiveTable t;
    t.load(records, 1);
    return t;
}

TEST(RecordNumbers, LastIdIsTheHighestNumberInUseAtLeast99) {
    struct Case {
        std::vector<std::optional<int>> numbers;
        int lastId;
    };
    const Case cases[] = {
        {{}, 99},
        {{1, 2, 3, 4, 5}, 99},
        {{1, 2, 3, 4, 5, 100, 101}, 101},
        // The last record is an unnumbered work record: numbers already used must not repeat.
        {{1, 2, 3, 4, 5, 100, 101, std::nullopt}, 101},
        {{1, 2, 3, 4, 5, 140, 120}, 140},
        {{1, 2, 3, 4, 5, std::nullopt, 3}, 99},
    };
    for (const Case& c : cases) {
        const ArchiveTable t = tableOf(c.numbers);
        RecordNumbers n;
        n.LastID = 7;
        n.setFrom(t);
        EXPECT_EQ(n.LastID, c.lastId) << ::testing::PrintToString(c.numbers.size());
    }
}

TEST(RecordNumbers, NextIdCountsOnFromLastId) {
    RecordNumbers n;
    n.setFrom(tableOf({1, 2, 3, 4, 5, 130}));
    EXPECT_EQ(n.get_NextID(), 131);
    EXPECT_EQ(n.get_NextID(), 132);
    EXPECT_EQ(n.LastID, 132);
}

TEST(RecordNumbers, NoNumberBeyondTheHighestIsHandedOut) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    RecordNumbers n;
    n.setFrom(tableOf({kMax - 1}));
    EXPECT_EQ(n.get_NextID(), kMax);
    try {
        n.get_NextID();
        ADD_FAILURE() << "handed out a number past " << kMax;
    } catch (const ArchiveError& e) {
        EXPECT_NE(std::string(e.what()).find("2147483647"), std::string::npos) << e.what();
    }
    EXPECT_EQ(n.LastID, kMax);
}

} // namespace
} // namespace csf
