// SPDX-License-Identifier: GPL-3.0-or-later
// The accuracy of a marker at one cut-off, as a paper's table gives it: the four counts, sensitivity
// and specificity with Wilson intervals, predictive values at the cohort's prevalence (Wilson) and at a
// prevalence the user gives, and the likelihood ratios with intervals by the log method.
#pragma once

#include "cohort_stats/statistics/proportion_interval.h"

#include <cstddef>
#include <optional>

namespace cohort_stats {

struct CutoffCounts {
    std::size_t truePositive = 0, falsePositive = 0, trueNegative = 0, falseNegative = 0;
};

struct Estimate {
    double value = 0;
    std::optional<Interval> interval; // nothing where the interval is not defined (a count of 0)
};

struct CutoffRow {
    CutoffCounts counts;
    std::optional<Estimate> sensitivity, specificity;               // nothing without cases, resp. controls
    std::optional<Estimate> positivePredictive, negativePredictive; // at the cohort's prevalence
    std::optional<Estimate> likelihoodPositive, likelihoodNegative; // nothing where they divide by 0
    // At the prevalence given, from sensitivity and specificity (the interval follows the likelihood
    // ratio's; none where that has none).
    std::optional<Estimate> positivePredictiveAtPrevalence, negativePredictiveAtPrevalence;
};

// `prevalence` strictly between 0 and 1 when given.
CutoffRow cutoffRow(const CutoffCounts& counts, double level = 0.95, std::optional<double> prevalence = {});

} // namespace cohort_stats
