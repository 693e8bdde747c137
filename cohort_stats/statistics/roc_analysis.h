// SPDX-License-Identifier: GPL-3.0-or-later
// Diagnostic accuracy of a marker whose higher values mean disease: the ROC curve over every threshold
// between observed values, the area under it with DeLong's confidence interval, the Youden-optimal
// threshold, and sensitivity, specificity and likelihood ratios at a chosen cut-off.
#pragma once

#include "cohort_stats/statistics/proportion_interval.h"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace cohort_stats {

// At `threshold`: sensitivity = share of cases above it, specificity = share of controls at or below it.
struct RocPoint {
    double threshold, sensitivity, specificity;
};

struct RocAnalysis {
    // Thresholds ascending: below every value (-infinity), the midpoints between consecutive distinct
    // values of cases and controls together, above every value (+infinity).
    std::vector<RocPoint> curve;
    double auc = 0; // ties between a case and a control count one half
    // DeLong's interval, cut to [0, 1]; needs at least two cases and two controls.
    std::optional<Interval> aucInterval;
    // The point of largest sensitivity + specificity - 1; among equal ones the smallest threshold.
    RocPoint youden{};
    // Every point that reaches that largest value, thresholds ascending (youden is the first).
    std::vector<RocPoint> youdenTies;
};

// `cases` and `controls` ascending and neither empty.
RocAnalysis analyzeRoc(std::span<const double> cases, std::span<const double> controls, double level = 0.95);

struct CutoffAccuracy {
    double sensitivity, specificity;
    Interval sensitivityInterval, specificityInterval; // Wilson score intervals
    // Nothing where the ratio would divide by zero (specificity 1, respectively 0).
    std::optional<double> lrPositive, lrNegative;
};

// From the cases above the cut-off and the controls at or below it; `cases` and `controls` above 0.
CutoffAccuracy accuracyAtCutoff(std::size_t casesAbove, std::size_t cases, std::size_t controlsAtOrBelow,
                                std::size_t controls, double level = 0.95);

} // namespace cohort_stats
