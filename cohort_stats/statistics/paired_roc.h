// SPDX-License-Identifier: GPL-3.0-or-later
// Two markers measured on the same cases: their areas under the ROC curve and DeLong's paired test of
// the difference (both higher-means-disease).
#pragma once

#include "cohort_stats/statistics/proportion_interval.h"

#include <cstddef>
#include <optional>
#include <span>

namespace cohort_stats {

// One case with both markers and whether it has the disease.
struct PairedValue {
    double first, second;
    bool diseased;
};

struct PairedRocTest {
    std::size_t cases = 0, controls = 0; // those with both markers
    double firstAuc = 0, secondAuc = 0;
    double difference = 0; // first − second
    double z = 0, pValue = 1;
    Interval differenceInterval{};
};

// Nothing with fewer than two cases or two controls, or when the difference has no variance.
std::optional<PairedRocTest> pairedDelongTest(std::span<const PairedValue> values, double level = 0.95);

} // namespace cohort_stats
