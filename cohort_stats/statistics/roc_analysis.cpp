// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/statistics/roc_analysis.h"

#include "cohort_stats/statistics/delong_components.h"

#include <boost/math/distributions/normal.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace cohort_stats {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

double squaredDeviations(const std::vector<double>& values, double mean) {
    double sum = 0;
    for (double v : values) {
        sum += (v - mean) * (v - mean);
    }
    return sum;
}

// The AUC from DeLong's structural components, and its interval from their variances.
void addAucWithInterval(std::span<const double> cases, std::span<const double> controls, double level,
                        RocAnalysis& result) {
    const auto m = static_cast<double>(cases.size());
    const auto n = static_cast<double>(controls.size());
    const DelongComponents parts = delongComponents(cases, controls, cases, controls);
    result.auc = parts.auc;
    if (cases.size() < 2 || controls.size() < 2) {
        return;
    }
    const double variance = squaredDeviations(parts.ofCases, result.auc) / (m - 1) / m +
                            squaredDeviations(parts.ofControls, result.auc) / (n - 1) / n;
    if (variance <= 0) {
        result.aucInterval = Interval{result.auc, result.auc};
        return;
    }
    const boost::math::normal spread(result.auc, std::sqrt(variance));
    const double tail = (1.0 - level) / 2.0;
    result.aucInterval = Interval{std::max(0.0, boost::math::quantile(spread, tail)),
                                  std::min(1.0, boost::math::quantile(spread, 1.0 - tail))};
}

} // namespace

RocAnalysis analyzeRoc(std::span<const double> cases, std::span<const double> controls, double level) {
    RocAnalysis result;
    const auto m = static_cast<double>(cases.size());
    const auto n = static_cast<double>(controls.size());
    std::vector<double> distinct;
    distinct.reserve(cases.size() + controls.size());
    std::merge(cases.begin(), cases.end(), controls.begin(), controls.end(), std::back_inserter(distinct));
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());

    result.curve.reserve(distinct.size() + 1);
    result.curve.push_back({-kInfinity, 1.0, 0.0});
    result.youden = result.curve.front();
    result.youdenTies = {result.youden};
    // Youden's index compared exactly: (cases above) × controls + (controls at or below) × cases.
    std::uint64_t bestScore = cases.size() * controls.size();
    std::size_t casesAtOrBelow = 0, controlsAtOrBelow = 0;
    for (std::size_t k = 0; k < distinct.size(); ++k) {
        while (casesAtOrBelow < cases.size() && cases[casesAtOrBelow] <= distinct[k]) {
            ++casesAtOrBelow;
        }
        while (controlsAtOrBelow < controls.size() && controls[controlsAtOrBelow] <= distinct[k]) {
            ++controlsAtOrBelow;
        }
        const double threshold = k + 1 < distinct.size() ? (distinct[k] + distinct[k + 1]) / 2 : kInfinity;
        const RocPoint point{threshold, static_cast<double>(cases.size() - casesAtOrBelow) / m,
                             static_cast<double>(controlsAtOrBelow) / n};
        result.curve.push_back(point);
        const std::uint64_t score =
            (cases.size() - casesAtOrBelow) * controls.size() + controlsAtOrBelow * cases.size();
        if (score > bestScore) {
            bestScore = score;
            result.youden = point;
            result.youdenTies = {point};
        } else if (score == bestScore) {
            result.youdenTies.push_back(point);
        }
    }
    addAucWithInterval(cases, controls, level, result);
    return result;
}

CutoffAccuracy accuracyAtCutoff(std::size_t casesAbove, std::size_t cases, std::size_t controlsAtOrBelow,
                                std::size_t controls, double level) {
    CutoffAccuracy a;
    a.sensitivity = static_cast<double>(casesAbove) / static_cast<double>(cases);
    a.specificity = static_cast<double>(controlsAtOrBelow) / static_cast<double>(controls);
    a.sensitivityInterval = wilsonInterval(casesAbove, cases, level);
    a.specificityInterval = wilsonInterval(controlsAtOrBelow, controls, level);
    if (controlsAtOrBelow < controls) {
        a.lrPositive = a.sensitivity / (1.0 - a.specificity);
    }
    if (controlsAtOrBelow > 0) {
        a.lrNegative = (1.0 - a.sensitivity) / a.specificity;
    }
    return a;
}

} // namespace cohort_stats
