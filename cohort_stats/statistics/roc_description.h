// SPDX-License-Identifier: GPL-3.0-or-later
// The ROC curve of the statistics page in words, for screen readers: what the picture shows, from
// the same figures.
#pragma once

#include "cohort_stats/statistics/cohort_statistics.h"

#include <string>

namespace cohort_stats {

// "ROC curve of KAPPA_INDEX: AUC 0.93 (95 % CI 0.85 to 0.99), 12 cases, 20 controls; at the cut-off
// 6.1 sensitivity 0.83, specificity 0.95", or, before there are figures, "ROC curve of KAPPA_INDEX:
// no curve, choose positive and negative groups" (the reason). Numbers written with
// `decimalSeparator`, whatever the process locale.
std::string rocDescription(const CohortStatistics& statistics, char decimalSeparator);

} // namespace cohort_stats
