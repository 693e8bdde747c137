// SPDX-License-Identifier: GPL-3.0-or-later
// Quartiles by linear interpolation between order statistics; expected values from R's quantile(type = 7).
#include "cohort_stats/statistics/order_statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace cohort_stats {
namespace {

struct QuartileCase {
    std::vector<double> sorted;
    double q1, median, q3;
};

TEST(OrderStatistics, QuartilesInterpolateBetweenOrderStatistics) {
    const QuartileCase cases[] = {
        {{0.4}, 0.4, 0.4, 0.4},
        {{1, 2}, 1.25, 1.5, 1.75},
        {{2.08, 3.3, 4.1, 7.5, 11.25}, 3.2999999999999998, 4.0999999999999996, 7.5},
        {{2.5, 4.0, 6.1, 6.1, 7.7, 8.3, 9.9, 12.5, 15.2, 18.4, 25.1, 30.0},
         6.0999999999999996,
         9.1000000000000014,
         15.9999999999999982},
        {{0.8, 1.2, 1.9, 2.0, 2.5, 3.1, 3.3, 4.4, 5.0, 6.1}, 1.9249999999999998, 2.7999999999999998, 4.125},
    };
    for (const QuartileCase& c : cases) {
        const Summary s = summarize(c.sorted);
        EXPECT_EQ(s.n, c.sorted.size());
        EXPECT_DOUBLE_EQ(s.q1, c.q1) << c.sorted.size();
        EXPECT_DOUBLE_EQ(s.median, c.median) << c.sorted.size();
        EXPECT_DOUBLE_EQ(s.q3, c.q3) << c.sorted.size();
        EXPECT_EQ(s.min, c.sorted.front());
        EXPECT_EQ(s.max, c.sorted.back());
    }
}

TEST(OrderStatistics, NoValuesGiveNoFigures) {
    const Summary s = summarize({});
    EXPECT_EQ(s.n, 0u);
    EXPECT_TRUE(std::isnan(s.median) && std::isnan(s.q1) && std::isnan(s.q3) && std::isnan(s.min) &&
                std::isnan(s.max));
}

} // namespace
} // namespace cohort_stats
