// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/grid_rules.h"

#include <gtest/gtest.h>

namespace cohort {
namespace {

CohortRow editedRow() {
    CohortRow row;
    row.setReal("ALB (CSF)", 148);
    row.setReal("ALB (Ser)", 47.4);
    row.setReal("ALB (Q)", 3.1);
    row.setReal("VEXA (CSF)", 0.8);
    row.setReal("VEXA (Ser)", 11.89);
    row.setReal("VEXA (Q)", 67.2);
    return row;
}

TEST(ColExit, TypedVexaQuotientIsReplacedWhenBothConcentrationsArePresent) {
    CohortRow row = editedRow();
    row.setReal("VEXA (Q)", 500);
    EXPECT_TRUE(JvDBGrid1ColExit(row, "vexa (q)", true, true));
    EXPECT_EQ(row.real("VEXA (Q)"), 67.2);
    EXPECT_EQ(row.real("VEXA LOC"), 0.643);
}

TEST(ColExit, ChangedAlbuminConcentrationRecomputesTheQuotient) {
    CohortRow row = editedRow();
    row.setReal("ALB (CSF)", 296);
    JvDBGrid1ColExit(row, "ALB (CSF)", true, true);
    EXPECT_EQ(row.real("ALB (Q)"), 6.2);
    EXPECT_EQ(row.real("Q LIM"), 19.44); // derived at the new quotient

    row.setReal("ALB (Ser)", 0); // missing: the quotient stays
    JvDBGrid1ColExit(row, "ALB (Ser)", true, true);
    EXPECT_EQ(row.real("ALB (Q)"), 6.2);
}

TEST(ColExit, ChangedAlbuminQuotientReplacesTheConcentrations) {
    CohortRow row = editedRow();
    row.setReal("ALB (Q)", 10);
    JvDBGrid1ColExit(row, "ALB (Q)", true, true);
    EXPECT_EQ(row.real("ALB (CSF)"), 0);
    EXPECT_EQ(row.real("ALB (Ser)"), 0);
    EXPECT_EQ(row.real("ALB (Q)"), 10);
    EXPECT_EQ(row.real("Q LIM"), 29.51);
}

TEST(ColExit, AlbuminQuotientPassedThroughKeepsTheConcentrations) {
    CohortRow row = editedRow();
    JvDBGrid1ColExit(row, "ALB (Q)", true, false);
    EXPECT_EQ(row.real("ALB (CSF)"), 148);
    EXPECT_EQ(row.real("ALB (Ser)"), 47.4);
    EXPECT_EQ(row.real("ALB (Q)"), 3.1);
}

TEST(GridRules, DoNothingOutsideEditingOrForOtherColumns) {
    const CohortRow original = [] {
        CohortRow row = editedRow();
        row.setReal("VEXA (Q)", 500);
        return row;
    }();
    struct Case {
        const char* field;
        bool editing;
    };
    const Case cases[] = {{"ALB (Q)", false}, {"VEXA (Q)", false}, {"ID", true}, {"SYMBOLS", true}};
    for (const Case& c : cases) {
        CohortRow row = original;
        EXPECT_FALSE(JvDBGrid1ColExit(row, c.field, c.editing, true));
        EXPECT_EQ(row, original) << c.field;
    }
}

} // namespace
} // namespace cohort
