// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/statistics/paired_roc.h"

#include "cohort_stats/statistics/delong_components.h"

#include <boost/math/distributions/normal.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace cohort_stats {
namespace {

// DeLong's components of one marker, in the order of the cases and controls given.
DelongComponents components(const std::vector<double>& cases, const std::vector<double>& controls) {
    std::vector<double> sortedCases = cases, sortedControls = controls;
    std::sort(sortedCases.begin(), sortedCases.end());
    std::sort(sortedControls.begin(), sortedControls.end());
    return delongComponents(cases, controls, sortedCases, sortedControls);
}

// The sample covariance of two series of one length (denominator n − 1).
double covariance(const std::vector<double>& a, const std::vector<double>& b) {
    const auto n = static_cast<double>(a.size());
    double meanA = 0, meanB = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        meanA += a[i];
        meanB += b[i];
    }
    meanA /= n;
    meanB /= n;
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        sum += (a[i] - meanA) * (b[i] - meanB);
    }
    return sum / (n - 1);
}

} // namespace

std::optional<PairedRocTest> pairedDelongTest(std::span<const PairedValue> values, double level) {
    std::vector<double> firstCases, secondCases, firstControls, secondControls;
    for (const PairedValue& v : values) {
        (v.diseased ? firstCases : firstControls).push_back(v.first);
        (v.diseased ? secondCases : secondControls).push_back(v.second);
    }
    if (firstCases.size() < 2 || firstControls.size() < 2) {
        return std::nullopt;
    }
    const DelongComponents first = components(firstCases, firstControls);
    const DelongComponents second = components(secondCases, secondControls);
    const auto m = static_cast<double>(firstCases.size());
    const auto n = static_cast<double>(firstControls.size());
    // Var(first − second) from the covariance matrices of the case and the control components.
    const double caseTerm = covariance(first.ofCases, first.ofCases) +
                            covariance(second.ofCases, second.ofCases) -
                            2 * covariance(first.ofCases, second.ofCases);
    const double controlTerm = covariance(first.ofControls, first.ofControls) +
                               covariance(second.ofControls, second.ofControls) -
                               2 * covariance(first.ofControls, second.ofControls);
    const double variance = caseTerm / m + controlTerm / n;
    if (!(variance > 0)) {
        return std::nullopt;
    }
    PairedRocTest t;
    t.cases = firstCases.size();
    t.controls = firstControls.size();
    t.firstAuc = first.auc;
    t.secondAuc = second.auc;
    t.difference = first.auc - second.auc;
    const double spread = std::sqrt(variance);
    t.z = t.difference / spread;
    t.pValue = 2 * boost::math::cdf(boost::math::complement(boost::math::normal(), std::abs(t.z)));
    const double zLevel = normalQuantileTwoSided(level);
    t.differenceInterval = {t.difference - zLevel * spread, t.difference + zLevel * spread};
    return t;
}

} // namespace cohort_stats
