// SPDX-License-Identifier: GPL-3.0-or-later
// The group, contingency, agreement and paired ROC tests against the figures R gives for the same data
// (wilcox.test, kruskal.test, chisq.test, fisher.test, mcnemar.test, binom.test with their defaults;
// vcd's Kappa; pROC's roc.test(paired = TRUE, method = "delong")).
#include "cohort_stats/statistics/agreement.h"
#include "cohort_stats/statistics/contingency_tests.h"
#include "cohort_stats/statistics/paired_roc.h"
#include "cohort_stats/statistics/rank_tests.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace cohort_stats;

constexpr double kTight = 1e-12;

TEST(RankTests, MannWhitneyMatchesWilcoxTest) {
    struct Case {
        const char* what;
        std::vector<double> first, second;
        double w, p;
        bool exact;
    };
    const Case cases[] = {
        {"ties: normal approximation",
         {1.83, 0.50, 1.62, 2.48, 1.68, 1.88, 1.55, 3.06, 1.30},
         {0.878, 0.647, 0.598, 2.05, 1.06, 1.29, 1.06, 3.14, 1.29},
         58,
         0.13291945818531886,
         false},
        {"no ties: exact",
         {0.8, 0.83, 1.89, 1.04, 1.45, 1.38, 1.91, 1.64, 0.73, 1.46},
         {1.15, 0.88, 0.90, 0.74, 1.21},
         35,
         0.2544122544122544,
         true},
        {"complete separation, exact", {1, 2, 3}, {4, 5, 6, 7}, 0, 0.057142857142857141, true},
        {"ties across the groups", {1, 2, 2, 3}, {2, 3, 4, 4, 5}, 2.5, 0.078545850951190696, false},
        {"one value against three", {5}, {1, 2, 3}, 3, 0.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MannWhitney r = mannWhitney(c.first, c.second);
        EXPECT_DOUBLE_EQ(r.w, c.w);
        ASSERT_TRUE(r.pValue);
        EXPECT_NEAR(*r.pValue, c.p, kTight);
        EXPECT_EQ(r.exact, c.exact);
    }
}

TEST(RankTests, MannWhitneyOfFiftyValuesUsesTheNormalApproximation) {
    std::vector<double> first, second;
    for (int i = 1; i <= 50; ++i) {
        first.push_back(i + 0.5);
    }
    for (int i = 1; i <= 60; ++i) {
        second.push_back(i);
    }
    const MannWhitney r = mannWhitney(first, second);
    EXPECT_DOUBLE_EQ(r.w, 1275);
    EXPECT_FALSE(r.exact);
    ASSERT_TRUE(r.pValue);
    EXPECT_NEAR(*r.pValue, 0.17776325630105949, kTight);
}

TEST(RankTests, MannWhitneyWithoutSpreadHasNoPValue) {
    const std::vector<double> same{2, 2, 2};
    EXPECT_FALSE(mannWhitney(same, same).pValue);
}

TEST(RankTests, KruskalWallisMatchesKruskalTest) {
    struct Case {
        const char* what;
        std::vector<std::vector<double>> groups;
        double h;
        int df;
        double p;
    };
    const Case cases[] = {
        {"three groups",
         {{2.9, 3.0, 2.5, 2.6, 3.2}, {3.8, 2.7, 4.0, 2.4}, {2.8, 3.4, 3.7, 2.2, 2.0}},
         0.77142857142857224,
         2,
         0.67996477357889362},
        {"ties", {{1, 2, 2, 3}, {2, 3, 4, 4, 5}, {5, 5, 6}}, 7.7993055555555522, 2, 0.020248941107635435},
        {"two groups", {{1, 2}, {3, 4}}, 2.3999999999999986, 1, 0.12133525035848212},
        {"an empty group is left out", {{1, 2}, {}, {3, 4}}, 2.3999999999999986, 1, 0.12133525035848212},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = kruskalWallis(c.groups);
        ASSERT_TRUE(r);
        EXPECT_NEAR(r->h, c.h, kTight);
        EXPECT_EQ(r->degreesOfFreedom, c.df);
        EXPECT_NEAR(r->pValue, c.p, kTight);
    }
}

TEST(RankTests, KruskalWallisNeedsTwoGroupsWithSpread) {
    const std::vector<std::vector<double>> oneGroup{{1, 2, 3}, {}};
    const std::vector<std::vector<double>> allEqual{{4, 4}, {4}};
    EXPECT_FALSE(kruskalWallis(oneGroup));
    EXPECT_FALSE(kruskalWallis(allEqual));
}

TEST(ContingencyTests, ChiSquaredMatchesChisqTest) {
    struct Case {
        const char* what;
        CountTable table;
        bool correct;
        double statistic;
        int df;
        double p;
        bool smallExpected;
    };
    const Case cases[] = {
        {"2x2 with Yates", {{12, 7}, {5, 9}}, true, 1.4559963788146839, 1, 0.22756821457580992, false},
        {"2x2 without correction",
         {{12, 7}, {5, 9}},
         false,
         2.4305755196815575,
         1,
         0.1189892055321448,
         false},
        {"2x3", {{30, 5, 15}, {10, 20, 25}}, true, 21.310227272727275, 2, 2.3579953464713411e-05, false},
        {"small counts", {{3, 0}, {0, 4}}, true, 3.5121527777777777, 1, 0.060920247665790732, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = chiSquaredTest(c.table, c.correct);
        ASSERT_TRUE(r);
        EXPECT_NEAR(r->statistic, c.statistic, kTight);
        EXPECT_EQ(r->degreesOfFreedom, c.df);
        EXPECT_NEAR(r->pValue, c.p, kTight);
        EXPECT_EQ(r->smallExpected, c.smallExpected);
    }
    EXPECT_FALSE(chiSquaredTest({{3, 0}, {4, 0}})) << "an empty column has no expected counts";
    EXPECT_FALSE(chiSquaredTest({{3, 4}})) << "one row";
}

TEST(ContingencyTests, FisherMatchesFisherTest) {
    struct Case {
        std::size_t a, b, c, d;
        double p;
    };
    const Case cases[] = {
        {3, 1, 1, 3, 0.48571428571428582},
        {12, 7, 5, 9, 0.16632006577356476},
        {10, 0, 0, 10, 1.0825088224469028e-05},
        {1, 11, 9, 3, 0.0027594561852200862},
        {0, 0, 3, 4, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.c << " " << c.d);
        EXPECT_NEAR(fisherExactTwoByTwo(c.a, c.b, c.c, c.d), c.p, 1e-12);
    }
}

TEST(ContingencyTests, McNemarMatchesMcnemarTestAndBinomTest) {
    struct Case {
        std::size_t firstOnly, secondOnly;
        double statistic, p, exactP;
    };
    const Case cases[] = {
        {12, 5, 2.1176470588235294, 0.14561009539686795, 0.14346313476562506},
        {3, 3, 0, 1, 1},
        {0, 3, 1.3333333333333333, 0.24821307898992362, 0.25000000000000006},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.firstOnly << " " << c.secondOnly);
        const auto r = mcnemarTest(c.firstOnly, c.secondOnly);
        ASSERT_TRUE(r);
        EXPECT_NEAR(r->statistic, c.statistic, kTight);
        EXPECT_NEAR(r->pValue, c.p, kTight);
        EXPECT_NEAR(r->exactPValue, c.exactP, kTight);
    }
    EXPECT_FALSE(mcnemarTest(0, 0));
}

TEST(Agreement, KappaAndItsStandardErrorMatchVcd) {
    struct Case {
        CountTable table;
        double kappa, standardError;
    };
    const Case cases[] = {
        {{{20, 10}, {5, 15}}, 0.39999999999999991, 0.12699606293110036},
        {{{25, 4, 1}, {3, 30, 2}, {2, 5, 28}}, 0.744360902255639, 0.056452815160121413},
    };
    for (const Case& c : cases) {
        const auto r = cohensKappa(c.table);
        ASSERT_TRUE(r);
        EXPECT_NEAR(r->kappa, c.kappa, kTight);
        EXPECT_NEAR(r->standardError, c.standardError, kTight);
        EXPECT_NEAR(r->interval.low, c.kappa - 1.959963984540054 * c.standardError, 1e-12);
    }
    EXPECT_FALSE(cohensKappa({{5, 0}, {0, 0}})) << "chance alone agrees fully";
    EXPECT_FALSE(cohensKappa({{1, 2, 3}, {4, 5, 6}})) << "not square";
}

TEST(PairedRoc, DelongPairedTestMatchesRocTest) {
    const std::vector<double> first{8.1, 6.2, 9.5, 4.4, 7.7, 5.5, 3.3, 2.1,
                                    4.4, 1.0, 3.0, 2.2, 5.5, 0.9, 1.8, 2.5};
    const std::vector<double> second{0.91, 0.72, 0.88, 0.61, 0.95, 0.55, 0.70, 0.52,
                                     0.66, 0.48, 0.50, 0.61, 0.58, 0.40, 0.75, 0.45};
    std::vector<PairedValue> values;
    for (std::size_t i = 0; i < first.size(); ++i) {
        values.push_back({first[i], second[i], i < 7});
    }
    const auto t = pairedDelongTest(values);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->cases, 7u);
    EXPECT_EQ(t->controls, 9u);
    EXPECT_NEAR(t->firstAuc, 0.93650793650793651, kTight);
    EXPECT_NEAR(t->secondAuc, 0.865079365079365, kTight);
    EXPECT_NEAR(t->z, 0.75816080486393733, 1e-10);
    EXPECT_NEAR(t->pValue, 0.44835472230569517, 1e-10);
    EXPECT_NEAR(t->differenceInterval.low, -0.11322543148083927, 1e-10);
    EXPECT_NEAR(t->differenceInterval.high, 0.25608257433798209, 1e-10);
}

TEST(PairedRoc, IdenticalMarkersOrTooFewCasesGiveNoTest) {
    std::vector<PairedValue> same{{1, 1, true}, {2, 2, true}, {0.5, 0.5, false}, {1.5, 1.5, false}};
    EXPECT_FALSE(pairedDelongTest(same)) << "no variance of the difference";
    std::vector<PairedValue> oneCase{{1, 3, true}, {0.5, 2, false}, {1.5, 1, false}};
    EXPECT_FALSE(pairedDelongTest(oneCase));
}

} // namespace
