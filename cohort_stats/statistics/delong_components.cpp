// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/statistics/delong_components.h"

#include <algorithm>
#include <utility>

namespace cohort_stats {
namespace {

// How many of ascending `values` lie below `v`, and how many equal it.
std::pair<double, double> belowAndEqual(std::span<const double> values, double v) {
    const auto low = std::lower_bound(values.begin(), values.end(), v);
    const auto high = std::upper_bound(low, values.end(), v);
    return {static_cast<double>(low - values.begin()), static_cast<double>(high - low)};
}

} // namespace

DelongComponents delongComponents(std::span<const double> cases, std::span<const double> controls,
                                  std::span<const double> sortedCases,
                                  std::span<const double> sortedControls) {
    const auto m = static_cast<double>(sortedCases.size());
    const auto n = static_cast<double>(sortedControls.size());
    DelongComponents c;
    c.ofCases.reserve(cases.size());
    c.ofControls.reserve(controls.size());
    double sum = 0;
    for (double x : cases) {
        const auto [below, equal] = belowAndEqual(sortedControls, x);
        c.ofCases.push_back((below + 0.5 * equal) / n);
        sum += c.ofCases.back();
    }
    for (double y : controls) {
        const auto [below, equal] = belowAndEqual(sortedCases, y);
        c.ofControls.push_back((m - below - 0.5 * equal) / m);
    }
    c.auc = sum / m;
    return c;
}

} // namespace cohort_stats
