// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/statistics/proportion_interval.h"

#include <boost/math/distributions/normal.hpp>

#include <cmath>

namespace cohort_stats {

double normalQuantileTwoSided(double level) {
    return boost::math::quantile(boost::math::normal(), 1.0 - (1.0 - level) / 2.0);
}

Interval wilsonInterval(std::size_t successes, std::size_t trials, double level) {
    const double z = normalQuantileTwoSided(level);
    const double n = static_cast<double>(trials);
    const double p = static_cast<double>(successes) / n;
    const double z2n = z * z / (2.0 * n);
    const double centre = p + z2n;
    const double spread = z * std::sqrt(p * (1.0 - p) / n + z2n / (2.0 * n));
    const double scale = 1.0 + 2.0 * z2n;
    // At 0 and at all successes the bound at that end is the end itself, not a rounding away from it.
    return {successes == 0 ? 0.0 : (centre - spread) / scale,
            successes == trials ? 1.0 : (centre + spread) / scale};
}

} // namespace cohort_stats
