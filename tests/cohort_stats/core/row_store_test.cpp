// SPDX-License-Identifier: GPL-3.0-or-later
// The row store against a plain list of the same rows: growth over many blocks, erasing anywhere,
// stable addresses, moving and clearing.
#include "cohort_stats/core/row_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cohort {
namespace {

// Identifications long enough to be kept outside the row itself, so that moves must carry them.
std::string idOf(int i) {
    return "row " + std::to_string(i) + " of a cohort with long identifications";
}

CohortRow rowNamed(const std::string& id) {
    CohortRow row;
    row.setText(fields::ID, id);
    return row;
}

std::vector<std::string> idsOf(const RowStore& store) {
    std::vector<std::string> ids;
    for (const CohortRow& row : store)
        ids.push_back(row.text(fields::ID));
    return ids;
}

TEST(RowStore, KeepsRowsInOrderOverManyBlocksWhileGrowingAndErasing) {
    RowStore store;
    std::vector<std::string> model;
    const CohortRow* first = nullptr;
    for (int i = 0; i < 30000; ++i) {
        store.push_back(rowNamed(idOf(i)));
        model.push_back(idOf(i));
        if (i == 0)
            first = &store[0];
    }
    EXPECT_EQ(&store[0], first); // rows never move while the store grows
    ASSERT_EQ(idsOf(store), model);

    // the first (every later row moves across every block), a middle one, the last
    for (std::size_t index : {std::size_t{0}, std::size_t{15000}, model.size() - 3}) {
        store.erase(index);
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(index));
    }
    EXPECT_EQ(store.size(), 29997u);
    ASSERT_EQ(idsOf(store), model);
    // then shrinking back over the block ends, the last or the last but one at a time
    while (store.size() > 5) {
        const std::size_t index = store.size() - 1 - store.size() % 2;
        store.erase(index);
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(index));
    }
    EXPECT_EQ(idsOf(store), model);
    EXPECT_EQ(store.at(4).text(fields::ID), model[4]);
    EXPECT_THROW(store.at(5), std::out_of_range);
    EXPECT_THROW(store.erase(5), std::out_of_range);

    RowStore moved(std::move(store));
    EXPECT_TRUE(store.empty());
    EXPECT_EQ(idsOf(moved), model);
    moved.clear();
    EXPECT_TRUE(moved.empty());
    moved.push_back(rowNamed("again"));
    EXPECT_EQ(idsOf(moved), std::vector<std::string>{"again"});
}

// Many rows erased in one pass and rows put back where they were, across block ends: the rows of a
// multi-row delete and of its undo.
TEST(RowStore, ErasesManyRowsAtOnceAndPutsRowsBackInPlace) {
    RowStore store;
    std::vector<std::string> model;
    for (int i = 0; i < 20000; ++i) {
        store.push_back(rowNamed(idOf(i)));
        model.push_back(idOf(i));
    }
    const std::vector<std::size_t> erased = {0, 1, 7, 8191, 8192, 12000, 19999};
    store.eraseSorted(erased);
    for (auto index = erased.rbegin(); index != erased.rend(); ++index)
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(*index));
    ASSERT_EQ(idsOf(store), model);
    for (const std::size_t index : erased) {
        store.insert(index, rowNamed(idOf(static_cast<int>(index))));
        model.insert(model.begin() + static_cast<std::ptrdiff_t>(index), idOf(static_cast<int>(index)));
    }
    EXPECT_EQ(idsOf(store), model);
    EXPECT_EQ(store.size(), 20000u);
    EXPECT_THROW(store.insert(20001, rowNamed("past the end")), std::out_of_range);
    EXPECT_THROW(store.eraseSorted(std::vector<std::size_t>{3, 20000}), std::out_of_range);
    EXPECT_EQ(store.size(), 20000u);
}

} // namespace
} // namespace cohort
