// SPDX-License-Identifier: GPL-3.0-or-later
// The accuracy table at a cut-off against R: prop.test(correct = FALSE) for the Wilson intervals of
// sensitivity, specificity and the predictive values, epiR's epi.tests for the likelihood ratios and
// their log-method intervals.
#include "cohort_stats/statistics/cutoff_table.h"

#include <gtest/gtest.h>

namespace {

using namespace cohort_stats;

void expectEstimate(const std::optional<Estimate>& e, double value, double low, double high) {
    ASSERT_TRUE(e);
    EXPECT_NEAR(e->value, value, 1e-12);
    ASSERT_TRUE(e->interval);
    EXPECT_NEAR(e->interval->low, low, 1e-9);
    EXPECT_NEAR(e->interval->high, high, 1e-9);
}

// 50 cases of whom 40 are above the cut-off, 50 controls of whom 8 are above it.
const CutoffCounts kCounts{.truePositive = 40, .falsePositive = 8, .trueNegative = 42, .falseNegative = 10};

TEST(CutoffTable, CountsProportionsAndRatiosMatchR) {
    const CutoffRow row = cutoffRow(kCounts);
    expectEstimate(row.sensitivity, 0.8, 0.66962894067774592, 0.88756249984223901);
    expectEstimate(row.specificity, 0.84, 0.71485783936965008, 0.91662579321966597);
    expectEstimate(row.positivePredictive, 40.0 / 48, 0.7042217159874441, 0.9130448642351443);
    expectEstimate(row.negativePredictive, 42.0 / 52, 0.68101139186341986, 0.89203953975266492);
    expectEstimate(row.likelihoodPositive, 5, 2.610107474617481, 9.5781496521187588);
    expectEstimate(row.likelihoodNegative, 0.2380952380952381, 0.13499849610183781, 0.41992573280863654);
    EXPECT_FALSE(row.positivePredictiveAtPrevalence) << "only when a prevalence is given";
}

TEST(CutoffTable, TheLevelWidensOrNarrowsTheRatioIntervals) {
    const CutoffRow row = cutoffRow(kCounts, 0.90);
    expectEstimate(row.likelihoodPositive, 5, 2.89765468611462, 8.627667099119309);
    expectEstimate(row.likelihoodNegative, 0.2380952380952381, 0.14789280069579297, 0.38331373898473153);
}

TEST(CutoffTable, PredictiveValuesAtAGivenPrevalence) {
    // At the cohort's own prevalence they equal the cohort's predictive values.
    const CutoffRow same = cutoffRow(kCounts, 0.95, 0.5);
    EXPECT_NEAR(same.positivePredictiveAtPrevalence->value, 40.0 / 48, 1e-12);
    EXPECT_NEAR(same.negativePredictiveAtPrevalence->value, 42.0 / 52, 1e-12);
    // At 5 % (a screening setting): 0.8·0.05 / (0.8·0.05 + 0.16·0.95).
    const CutoffRow rare = cutoffRow(kCounts, 0.95, 0.05);
    EXPECT_NEAR(rare.positivePredictiveAtPrevalence->value, 0.04 / (0.04 + 0.152), 1e-12);
    EXPECT_NEAR(rare.negativePredictiveAtPrevalence->value, 0.84 * 0.95 / (0.84 * 0.95 + 0.2 * 0.05), 1e-12);
    // The interval follows the likelihood ratio's: post-test odds = pre-test odds × LR.
    const double oddsLow = 0.05 / 0.95 * 2.610107474617481;
    EXPECT_NEAR(rare.positivePredictiveAtPrevalence->interval->low, oddsLow / (1 + oddsLow), 1e-8);
}

TEST(CutoffTable, WithoutFalsePositivesEveryPositiveIsACaseAtAnyPrevalence) {
    const CutoffRow row =
        cutoffRow({.truePositive = 3, .falsePositive = 0, .trueNegative = 6, .falseNegative = 5}, 0.95, 0.1);
    ASSERT_TRUE(row.positivePredictiveAtPrevalence);
    EXPECT_DOUBLE_EQ(row.positivePredictiveAtPrevalence->value, 1.0);
    EXPECT_FALSE(row.positivePredictiveAtPrevalence->interval) << "LR+ is infinite: no interval";
}

TEST(CutoffTable, EmptyCellsLeaveOutWhatWouldDivideByZero) {
    struct Case {
        const char* what;
        CutoffCounts counts;
        bool sensitivity, lrPositive, lrPositiveInterval, lrNegative, positivePredictive, atPrevalence;
    };
    // Columns: sensitivity, LR+, LR+ interval, LR-, PPV, PPV at the prevalence.
    const Case cases[] = {
        {"no false positive: LR+ infinite",
         {.truePositive = 5, .falsePositive = 0, .trueNegative = 5, .falseNegative = 1},
         true,
         false,
         false,
         true,
         true,
         true},
        {"no true positive: LR+ 0 without interval",
         {.truePositive = 0, .falsePositive = 2, .trueNegative = 5, .falseNegative = 4},
         true,
         true,
         false,
         true,
         true,
         true},
        {"no case",
         {.truePositive = 0, .falsePositive = 2, .trueNegative = 5, .falseNegative = 0},
         false,
         false,
         false,
         false,
         true,
         false},
        {"nobody above the cut-off",
         {.truePositive = 0, .falsePositive = 0, .trueNegative = 5, .falseNegative = 3},
         true,
         false,
         false,
         true,
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CutoffRow row = cutoffRow(c.counts, 0.95, 0.2);
        EXPECT_EQ(bool(row.sensitivity), c.sensitivity);
        EXPECT_EQ(bool(row.likelihoodPositive), c.lrPositive);
        EXPECT_EQ(row.likelihoodPositive && row.likelihoodPositive->interval, c.lrPositiveInterval);
        EXPECT_EQ(bool(row.likelihoodNegative), c.lrNegative);
        EXPECT_EQ(bool(row.positivePredictive), c.positivePredictive);
        EXPECT_EQ(bool(row.positivePredictiveAtPrevalence), c.atPrevalence);
    }
}

} // namespace
