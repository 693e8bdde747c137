// SPDX-License-Identifier: GPL-3.0-or-later
// Comparing a ratio of two measured numbers with a typed cut-off exactly in decimal: a kappa index of
// exactly 6.1 (VEXA quotient 30.5 over albumin quotient 5) is not above the cut-off 6.1, although the
// binary quotient 30.5 / 5 may round just above it.
#pragma once

#include <array>

namespace cohort_stats {

// Whether numerator / denominator (denominator > 0) is above `cutoff`, each of the three numbers taken
// as the shortest decimal that reads back as it.
bool ratioAbove(double numerator, double denominator, double cutoff);

// The same for a ratio of products: (a × b × c) / (d × e), each factor taken as its shortest decimal.
bool productRatioAbove(const std::array<double, 3>& over, const std::array<double, 2>& under, double cutoff);

} // namespace cohort_stats
