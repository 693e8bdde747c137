// SPDX-License-Identifier: GPL-3.0-or-later
// The legend of the groups' symbols: only when every group's drawn rows share one symbol.
#include "cohort_stats/statistics/group_symbols.h"

#include <gtest/gtest.h>

namespace cohort_stats {
namespace {

struct LegendRow {
    const char* group;
    bool active;
    double albQ;
    int symbol;
};

cohort::ExcelMemTable table(std::initializer_list<LegendRow> rows) {
    namespace f = cohort::fields;
    cohort::ExcelMemTable t;
    for (const LegendRow& r : rows) {
        cohort::CohortRow row;
        row.setText(f::GROUP, r.group);
        row.setBoolean(f::active, r.active);
        row.setReal(f::ALB_Q, r.albQ);
        row.setInteger(f::SYMBOLS, r.symbol);
        t.post(row);
    }
    return t;
}

TEST(GroupSymbols, OneSymbolPerGroupGivesTheLegend) {
    // rows not drawn (switched off, no albumin quotient) do not spoil it, nor make a group of their own
    const auto legend = groupSymbols(table({{"MS", true, 5, 0},
                                            {"Control", true, 4, 6},
                                            {" ms", true, 6, 0},
                                            {"MS", false, 6, 3},
                                            {"OND", true, 0, 2},
                                            {"", true, 7, 1}}));
    ASSERT_TRUE(legend);
    ASSERT_EQ(legend->size(), 3u);
    EXPECT_EQ((*legend)[0].group, "MS");
    EXPECT_EQ((*legend)[0].symbol, 0);
    EXPECT_EQ((*legend)[1].group, "Control");
    EXPECT_EQ((*legend)[1].symbol, 6);
    EXPECT_EQ((*legend)[2].group, "(no group)");
}

TEST(GroupSymbols, MixedSymbolsOrNoRowsGiveNone) {
    EXPECT_FALSE(groupSymbols(table({{"MS", true, 5, 0}, {"ms ", true, 6, 2}})));
    EXPECT_FALSE(groupSymbols(table({{"MS", false, 5, 0}})));
    EXPECT_FALSE(groupSymbols(table({})));
}

} // namespace
} // namespace cohort_stats
