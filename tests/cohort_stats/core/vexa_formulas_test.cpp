// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/vexa_formulas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace cohort {
namespace {

TEST(Quotients, TruncateToOneDecimal) {
    struct Case {
        double csf, ser, dflt, alb, vexa;
    };
    const Case cases[] = {
        {148, 47.4, -1, 3.1, 3122.3}, // 3.122 and 3122.36 are cut, not rounded
        {0.8, 11.89, -1, 0.0, 67.2},  // 67.28 gives 67.2
        {0.5, 0.25, -1, 2.0, 2000.0},
        {0, 10, 5.5, 5.5, 5.5}, // a missing value keeps the default
        {10, -1, 7, 7, 7},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Quot_Alb(c.csf, c.ser, c.dflt), c.alb) << c.csf << "/" << c.ser;
        EXPECT_DOUBLE_EQ(Quot_VEXA(c.csf, c.ser, c.dflt), c.vexa) << c.csf << "/" << c.ser;
    }
}

// Products whose decimal value is an exact tenth keep it, although their binary value lies just below.
TEST(Quotients, CutTheDecimalValueNotTheBinaryProduct) {
    struct Case {
        double csf, ser, alb, vexa;
    };
    const Case cases[] = {
        {0.7, 10, 0.0, 70.0}, // VEXA 69.99999... in binary
        {844, 42.2, 20.0, 20000.0}, {362, 36.2, 10.0, 10000.0},
        {0.3, 2.5, 0.1, 120.0},   // VEXA 119.99999... in binary
        {148, 47.4, 3.1, 3122.3}, // still cut, not rounded
        {250, 40, 6.2, 6250.0},   // 6.25 gives 6.2
        {0.8, 11.89, 0.0, 67.2},    {1, 3, 0.3, 333.3},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Quot_Alb(c.csf, c.ser, -1), c.alb) << c.csf << "/" << c.ser;
        EXPECT_DOUBLE_EQ(Quot_VEXA(c.csf, c.ser, -1), c.vexa) << c.csf << "/" << c.ser;
    }
}

TEST(ReferenceQuotient, FollowsTheVexaCurvesAndIsZeroWithoutAlbumin) {
    EXPECT_NEAR(static_cast<double>(Get_RefQ(4, 0, 3.1L)), 3.27 * std::sqrt(3.1 * 3.1 + 33) - 8.2, 1e-12);
    EXPECT_NEAR(static_cast<double>(Get_RefQ(4, 1, 3.1L)), 7.8789, 1e-4);
    EXPECT_EQ(Get_RefQ(4, 0, 0), 0);
    EXPECT_EQ(Get_RefQ(4, 0, -2), 0);
    EXPECT_THROW(Get_RefQ(5, 0, 3), std::out_of_range);
}

TEST(IntrathecalFraction, ComputesAmountAndFraction) {
    long double loc = 0;
    const long double fraction = Calc_IF_VEXA(4, 0, loc, 11.89L, 0.8L, 67.2L, 3.1L);
    EXPECT_NEAR(static_cast<double>(loc), 0.642710, 1e-6);
    EXPECT_NEAR(static_cast<double>(fraction), 80.3387, 1e-4);
}

TEST(IntrathecalFraction, LeavesTheSentinelWithoutQuotientAndEvaluatesAtZeroAlbumin) {
    long double loc = 0;
    const long double huge = Calc_IF_VEXA(4, 0, loc, 10, 0.5L, 0, 3);
    EXPECT_EQ(loc, kLocNotComputed);
    EXPECT_NEAR(static_cast<double>(huge), 2147483647.0 / 0.5 * 100, 1);

    const long double none = Calc_IF_VEXA(4, 0, loc, 10, 0, 20, 0);
    EXPECT_EQ(none, 0);
    EXPECT_NEAR(static_cast<double>(loc), 10 * (20 - (3.27 * std::sqrt(33.0) - 8.2)) / 1000, 1e-12);
}

} // namespace
} // namespace cohort
