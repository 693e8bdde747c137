// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/statistics/order_statistics.h"

#include <cmath>

namespace cohort_stats {

double quantile(std::span<const double> sorted, double p) {
    const double h = static_cast<double>(sorted.size() - 1) * p;
    const double below = std::floor(h);
    const auto i = static_cast<std::size_t>(below);
    if (i + 1 >= sorted.size()) {
        return sorted.back();
    }
    const double low = sorted[i], high = sorted[i + 1], share = h - below;
    // An infinite end (a threshold below or above every value) is kept, as R's quantile keeps it.
    if (share == 0 || low == high || std::isinf(low) || std::isinf(high)) {
        return share == 0 || low == high ? low : (1 - share) * low + share * high;
    }
    return low + share * (high - low);
}

Summary summarize(std::span<const double> sorted) {
    if (sorted.empty()) {
        return {};
    }
    return {sorted.size(),          quantile(sorted, 0.5), quantile(sorted, 0.25),
            quantile(sorted, 0.75), sorted.front(),        sorted.back()};
}

} // namespace cohort_stats
