// SPDX-License-Identifier: GPL-3.0-or-later
// ROC curve, AUC with DeLong's interval, Youden threshold and accuracy at a cut-off. Expected numbers
// from R 4.2 with pROC 1.18 (roc(controls, cases, direction = "<"), ci.auc(method = "delong"),
// coords(best.method = "youden")) and prop.test(correct = FALSE) for the Wilson intervals.
#include "cohort_stats/statistics/roc_analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace cohort_stats {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

std::vector<double> sorted(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// Twelve cases and ten controls, a case tied with a control at 2.5 and at 6.1.
const std::vector<double> kCases = sorted({12.5, 8.3, 25.1, 6.1, 4.0, 15.2, 6.1, 30.0, 2.5, 9.9, 18.4, 7.7});
const std::vector<double> kControls = sorted({1.2, 2.5, 3.1, 6.1, 0.8, 2.0, 4.4, 1.9, 5.0, 3.3});

TEST(RocAnalysis, CurveAucIntervalAndYoudenMatchPRoc) {
    const RocAnalysis roc = analyzeRoc(kCases, kControls);
    const RocPoint expected[] = {
        {-kInf, 1, 0},
        {1.0, 1, 0.1},
        {1.5499999999999998, 1, 0.2},
        {1.95, 1, 0.3},
        {2.25, 1, 0.4},
        {2.7999999999999998, 11.0 / 12, 0.5},
        {3.2000000000000002, 11.0 / 12, 0.6},
        {3.6499999999999999, 11.0 / 12, 0.7},
        {4.2000000000000002, 10.0 / 12, 0.7},
        {4.7000000000000002, 10.0 / 12, 0.8},
        {5.5499999999999998, 10.0 / 12, 0.9},
        {6.9000000000000004, 8.0 / 12, 1},
        {8.0, 7.0 / 12, 1},
        {9.1000000000000014, 6.0 / 12, 1},
        {11.1999999999999993, 5.0 / 12, 1},
        {13.8499999999999996, 4.0 / 12, 1},
        {16.7999999999999972, 3.0 / 12, 1},
        {21.75, 2.0 / 12, 1},
        {27.5500000000000007, 1.0 / 12, 1},
        {kInf, 0, 1},
    };
    ASSERT_EQ(roc.curve.size(), std::size(expected));
    for (std::size_t i = 0; i < roc.curve.size(); ++i) {
        EXPECT_EQ(roc.curve[i].threshold, expected[i].threshold) << i;
        EXPECT_DOUBLE_EQ(roc.curve[i].sensitivity, expected[i].sensitivity) << i;
        EXPECT_DOUBLE_EQ(roc.curve[i].specificity, expected[i].specificity) << i;
    }
    EXPECT_NEAR(roc.auc, 0.92083333333333328, 1e-9);
    ASSERT_TRUE(roc.aucInterval);
    EXPECT_NEAR(roc.aucInterval->low, 0.80943270484699481, 1e-9);
    EXPECT_EQ(roc.aucInterval->high, 1.0); // cut at 1
    EXPECT_EQ(roc.youden.threshold, 5.5499999999999998);
    EXPECT_DOUBLE_EQ(roc.youden.sensitivity, 10.0 / 12);
    EXPECT_DOUBLE_EQ(roc.youden.specificity, 0.9);
}

TEST(RocAnalysis, TiesAndIntervalsInsideZeroToOne) {
    struct Case {
        std::vector<double> cases, controls;
        double auc, low, high, youdenThreshold;
    };
    const Case table[] = {
        // many ties between cases and controls; Youden's maxima at 4 and 6, the smaller one wins
        {{5, 5, 7, 7, 7, 9, 3}, {3, 3, 5, 5, 1, 2, 7}, 0.80612244897959184, 0.57867700029679026, 1.0, 4},
        // two equal maxima at 2 and 4.5
        {{3, 5}, {1, 4}, 0.75, 0.057048087825161242, 1.0, 2},
        // intrathecal fractions, zeros tied on both sides
        {{12.5, 0, 0, 70.2, 0, 5.5, 60, 0},
         {0, 0, 20.1, 0, 0, 25.0},
         0.58333333333333337,
         0.29246642672392664,
         0.87420023994274010,
         42.5},
    };
    for (const Case& c : table) {
        const RocAnalysis roc = analyzeRoc(sorted(c.cases), sorted(c.controls));
        EXPECT_NEAR(roc.auc, c.auc, 1e-9) << c.auc;
        ASSERT_TRUE(roc.aucInterval);
        EXPECT_NEAR(roc.aucInterval->low, c.low, 1e-9) << c.auc;
        EXPECT_NEAR(roc.aucInterval->high, c.high, 1e-9) << c.auc;
        EXPECT_EQ(roc.youden.threshold, c.youdenThreshold) << c.auc;
    }
}

TEST(RocAnalysis, IntervalNeedsTwoOfEachAndIsAPointWithoutSpread) {
    const RocAnalysis oneCase = analyzeRoc(std::vector<double>{4}, kControls);
    EXPECT_DOUBLE_EQ(oneCase.auc, 0.7);
    EXPECT_FALSE(oneCase.aucInterval);
    const RocAnalysis separated = analyzeRoc(std::vector<double>{5, 6}, std::vector<double>{1, 2});
    EXPECT_EQ(separated.auc, 1.0);
    ASSERT_TRUE(separated.aucInterval);
    EXPECT_EQ(separated.aucInterval->low, 1.0);
    EXPECT_EQ(separated.aucInterval->high, 1.0);
    EXPECT_EQ(separated.youden.threshold, 3.5);
}

TEST(RocAnalysis, WilsonIntervalsMatchPropTest) {
    struct Case {
        std::size_t successes, trials;
        double low, high;
    };
    const Case cases[] = {
        {9, 12, 0.46769466506643442, 0.91105833160594518},
        {10, 10, 0.72246720013711085, 1.0},
        {0, 7, 0.0, 0.35433043506668732},
        {1, 1, 0.2065493143772375, 1.0},
        {3, 8, 0.13684428582359742, 0.69425760539737269},
        {1, 6, 0.030053369748306673, 0.563502822186470187},
        {4, 6, 0.29999331513839206, 0.90322858889421964},
    };
    for (const Case& c : cases) {
        const Interval i = wilsonInterval(c.successes, c.trials);
        EXPECT_NEAR(i.low, c.low, 1e-12) << c.successes << "/" << c.trials;
        EXPECT_NEAR(i.high, c.high, 1e-12) << c.successes << "/" << c.trials;
    }
}

TEST(RocAnalysis, LikelihoodRatiosAreMissingWhereTheyWouldDivideByZero) {
    const CutoffAccuracy perfectSpecificity = accuracyAtCutoff(3, 8, 6, 6);
    EXPECT_EQ(perfectSpecificity.sensitivity, 3.0 / 8);
    EXPECT_EQ(perfectSpecificity.specificity, 1.0);
    EXPECT_FALSE(perfectSpecificity.lrPositive);
    ASSERT_TRUE(perfectSpecificity.lrNegative);
    EXPECT_DOUBLE_EQ(*perfectSpecificity.lrNegative, 0.625);

    const CutoffAccuracy noSpecificity = accuracyAtCutoff(8, 8, 0, 6);
    ASSERT_TRUE(noSpecificity.lrPositive);
    EXPECT_DOUBLE_EQ(*noSpecificity.lrPositive, 1.0);
    EXPECT_FALSE(noSpecificity.lrNegative);

    const CutoffAccuracy usual = accuracyAtCutoff(8, 8, 1, 6);
    EXPECT_DOUBLE_EQ(*usual.lrPositive, 1.2);
    EXPECT_EQ(*usual.lrNegative, 0.0);
    EXPECT_NEAR(usual.specificityInterval.low, 0.030053369748306673, 1e-12);
}

TEST(RocAnalysis, EveryYoudenTieIsReportedAsPRocDoes) {
    // pROC's coords(best.method = "youden") lists 2.25 (1.0, 0.5) and 5.5 (0.5, 1.0).
    const std::vector<double> cases{3.5, 6}, controls{1, 5};
    const RocAnalysis r = analyzeRoc(cases, controls);
    ASSERT_EQ(r.youdenTies.size(), 2u);
    EXPECT_DOUBLE_EQ(r.youdenTies[0].threshold, 2.25);
    EXPECT_DOUBLE_EQ(r.youdenTies[0].sensitivity, 1.0);
    EXPECT_DOUBLE_EQ(r.youdenTies[1].threshold, 5.5);
    EXPECT_DOUBLE_EQ(r.youdenTies[1].specificity, 1.0);
    EXPECT_DOUBLE_EQ(r.youden.threshold, 2.25);
    EXPECT_EQ(analyzeRoc(kCases, kControls).youdenTies.size(), 1u);
}

} // namespace
} // namespace cohort_stats
