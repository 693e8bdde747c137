#include "row_recalc.h"

#include "example_row.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace cohort {
namespace {

CohortRow sampleRow(double albCsf, double albSer, double albQ, double vexaCsf, double vexaSer, double vexaQ) {
    CohortRow row;
    row.setReal("ALB (CSF)", albCsf);
    row.setReal("ALB (Ser)", albSer);
    row.setReal("ALB (Q)", albQ);
    row.setReal("VEXA (CSF)", vexaCsf);
    row.setReal("VEXA (Ser)", vexaSer);
    row.setReal("VEXA (Q)", vexaQ);
    return row;
}

// The stored value of a field, or nothing when it is empty.
std::optional<double> stored(const CohortRow& row, std::string_view field) {
    if (row.isEmpty(field)) {
        return std::nullopt;
    }
    return row.real(field);
}

TEST(RecalcRow, TemplateRowGetsItsQuotientsAndDerivedValues) {
    CohortRow row = sampleRow(148, 47.4, 3.122362869, 0.8, 11.89, 0);
    ASSERT_TRUE(Recalc_Row(row));
    testing::expectExampleADerived(row);
}

TEST(RecalcRow, SampleBelowTheCurvesHasNegativeAmountsAndNoFractions) {
    CohortRow row = sampleRow(0, 0, 5, 0.1, 20, 0); // VEXA (Q) 5 lies below both curves at QAlb 5
    ASSERT_TRUE(Recalc_Row(row));
    EXPECT_LT(row.real("VEXA LOC"), 0);
    EXPECT_LT(row.real("VEXA Loc (mean)"), 0);
    EXPECT_TRUE(row.isEmpty("VEXA IF"));
    EXPECT_TRUE(row.isEmpty("VEXA IF (mean)"));
    EXPECT_EQ(row.real("ALB (Q)"), 5); // kept: no concentrations
}

TEST(RecalcRow, JudgesUsabilityByBothQuotients) {
    struct Case {
        double albCsf, albSer, albQ, vexaCsf, vexaSer, vexaQ;
        bool usable;
    };
    const Case cases[] = {
        {148, 47.4, 0, 0.8, 11.89, 0, true},  {0, 0, 3.1, 0, 0, 67.2, true}, // quotients taken over
        {0, 0, 0.01, 0, 0, 67.2, false},                                     // not above 0.01
        {148, 0, 0, 0.8, 11.89, 0, false},                                   // albumin serum missing
        {148, 47.4, 0, 0.8, 0, 0.005, false},
    };
    for (const Case& c : cases) {
        CohortRow row = sampleRow(c.albCsf, c.albSer, c.albQ, c.vexaCsf, c.vexaSer, c.vexaQ);
        EXPECT_EQ(Recalc_Row(row), c.usable) << c.albCsf << " " << c.albQ << " " << c.vexaQ;
    }
}

TEST(DerivedValues, LowSerumLeavesThePreviousValues) {
    CohortRow row = sampleRow(0, 0, 3.1, 0.8, 0.01, 67.2);
    row.setReal("Q LIM", 42);
    storeDerivedValues(row, 3.1);
    EXPECT_EQ(row.real("Q LIM"), 42);
    EXPECT_TRUE(row.isEmpty("VEXA LOC"));
}

TEST(DerivedValues, MissingCsfStoresAmountsButNoFractions) {
    CohortRow row = sampleRow(0, 0, 3.1, 0, 11.89, 67.2);
    storeDerivedValues(row, 3.1);
    EXPECT_TRUE(row.isEmpty("VEXA IF"));
    EXPECT_TRUE(row.isEmpty("VEXA IF (mean)"));
    EXPECT_EQ(stored(row, "VEXA LOC"), 0.643);
    EXPECT_EQ(stored(row, "VEXA Loc (mean)"), 0.705);
}

TEST(DerivedValues, MissingQuotientStoresTheHugeFractionAndNoAmount) {
    CohortRow row = sampleRow(0, 0, 3.1, 0.8, 11.89, 0);
    storeDerivedValues(row, 3.1);
    EXPECT_TRUE(row.isEmpty("VEXA LOC"));
    ASSERT_FALSE(row.isEmpty("VEXA IF"));
    EXPECT_NEAR(row.real("VEXA IF"), 2147483647.0 / 0.8 * 100, 1);
}

TEST(DerivedValues, ZeroAlbuminQuotientEmptiesTheReferenceQuotients) {
    CohortRow row = sampleRow(0, 0, 0, 0.8, 11.89, 67.2);
    storeDerivedValues(row, 0);
    EXPECT_TRUE(row.isEmpty("Q LIM"));
    EXPECT_TRUE(row.isEmpty("Q MEAN"));
    // The limit curve is evaluated at 0: 3.27 * sqrt(33) - 8.2 = 10.585
    EXPECT_EQ(stored(row, "VEXA LOC"), 0.673);
}

} // namespace
} // namespace cohort
