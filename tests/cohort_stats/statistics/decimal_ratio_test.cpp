// SPDX-License-Identifier: GPL-3.0-or-later
// The kappa index against its cut-off in decimal: exactly at the cut-off is not above it, whatever the
// binary quotient rounds to.
#include "cohort_stats/statistics/decimal_ratio.h"

#include <gtest/gtest.h>

namespace cohort_stats {
namespace {

TEST(DecimalRatio, ComparesTheDecimalQuotientWithTheCutoff) {
    struct Case {
        double numerator, denominator, cutoff;
        bool above;
    };
    const Case cases[] = {
        {18.3, 3, 6.1, false},    // binary 6.1000000000000005
        {42.7, 7, 6.1, false},    // binary 6.1000000000000005
        {30.5, 5, 6.1, false},    // binary exactly the double of 6.1
        {0.61, 0.1, 6.1, false},  // small numbers
        {18.30001, 3, 6.1, true}, // just above, within the near band
        {18.29999, 3, 6.1, false},  {61, 10, 6.1, false}, {61.000000001, 10, 6.1, true},
        {12, 2, 5.9, true},        // far above
        {1, 4, 6.1, false},        // far below
        {1e-5, 1e5, 1e-10, false}, // exponents of both signs
        {1.1e-5, 1e5, 1e-10, true}, {5, 2, 0, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ratioAbove(c.numerator, c.denominator, c.cutoff), c.above)
            << c.numerator << " / " << c.denominator << " vs " << c.cutoff;
    }
}

} // namespace
} // namespace cohort_stats
