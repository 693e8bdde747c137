// SPDX-License-Identifier: GPL-3.0-or-later
// The bootstrap intervals of the Youden point against pROC's ci.coords(x = "best", boot.n = 2000,
// boot.stratified = TRUE) on the same data: over eight seeds R gives the threshold from 3.25–3.55 to
// 7.2–8, sensitivity 0.583–1 and specificity 0.7–1; ours must fall in that Monte-Carlo range.
#include "cohort_stats/statistics/youden_bootstrap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace cohort_stats;

const std::vector<double> kCases{12.5, 8.3, 25.1, 6.1, 4.0, 15.2, 6.1, 30.0, 2.5, 9.9, 18.4, 7.7};
const std::vector<double> kControls{1.2, 2.5, 3.1, 6.1, 0.8, 2.0, 4.4, 1.9, 5.0, 3.3};

TEST(YoudenBootstrap, IntervalsFallInRsMonteCarloRange) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const YoudenBootstrap b = bootstrapYouden(kCases, kControls, seed);
        EXPECT_EQ(b.replicates, 2000u);
        EXPECT_GE(b.threshold.low, 3.2);
        EXPECT_LE(b.threshold.low, 3.6);
        EXPECT_GE(b.threshold.high, 7.0);
        EXPECT_LE(b.threshold.high, 8.1);
        EXPECT_NEAR(b.sensitivity.low, 7.0 / 12, 1.0 / 12 + 1e-9);
        EXPECT_DOUBLE_EQ(b.sensitivity.high, 1.0);
        EXPECT_NEAR(b.specificity.low, 0.7, 0.1 + 1e-9);
        EXPECT_DOUBLE_EQ(b.specificity.high, 1.0);
    }
}

TEST(YoudenBootstrap, TheSeedMakesARunRepeatable) {
    const YoudenBootstrap a = bootstrapYouden(kCases, kControls, 42, 300);
    const YoudenBootstrap b = bootstrapYouden(kCases, kControls, 42, 300);
    EXPECT_EQ(a.seed, 42u);
    EXPECT_DOUBLE_EQ(a.threshold.low, b.threshold.low);
    EXPECT_DOUBLE_EQ(a.threshold.high, b.threshold.high);
    EXPECT_DOUBLE_EQ(a.sensitivity.low, b.sensitivity.low);
}

TEST(YoudenBootstrap, APerfectMarkerKeepsItsSeparation) {
    const std::vector<double> cases{10, 11, 12, 13}, controls{1, 2, 3};
    const YoudenBootstrap b = bootstrapYouden(cases, controls, 7, 500);
    EXPECT_DOUBLE_EQ(b.sensitivity.low, 1.0);
    EXPECT_DOUBLE_EQ(b.specificity.low, 1.0);
    EXPECT_GE(b.threshold.low, 1.0);
    EXPECT_LE(b.threshold.high, 13.0);
}

} // namespace
