// SPDX-License-Identifier: GPL-3.0-or-later
// DeLong's structural components of a marker: for each case the share of controls below it, for each
// control the share of cases above it (ties count one half). Their mean is the AUC, and their variances
// and covariances give the variance of one AUC or of the difference of two.
#pragma once

#include <span>
#include <vector>

namespace cohort_stats {

struct DelongComponents {
    std::vector<double> ofCases, ofControls; // in the order of the values given
    double auc = 0;
};

// The components of `cases` and `controls` (any order), looked up in their ascending copies
// `sortedCases` and `sortedControls`; none of them empty.
DelongComponents delongComponents(std::span<const double> cases, std::span<const double> controls,
                                  std::span<const double> sortedCases,
                                  std::span<const double> sortedControls);

} // namespace cohort_stats
