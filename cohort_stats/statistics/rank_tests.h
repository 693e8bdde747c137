// SPDX-License-Identifier: GPL-3.0-or-later
// Rank tests that compare the values of a marker between groups: the Mann–Whitney U test of two
// groups and the Kruskal–Wallis test of two or more, with the p-values R's wilcox.test and
// kruskal.test give by default.
#pragma once

#include <optional>
#include <span>
#include <vector>

namespace cohort_stats {

struct MannWhitney {
    // W: the rank sum of the first group less its smallest possible value (R's "W").
    double w = 0;
    // Two-sided. Exact (the distribution of W) when both groups hold fewer than 50 values and no two
    // values are equal; otherwise the normal approximation with tie and continuity correction. Nothing
    // when every value is equal (no spread to compare).
    std::optional<double> pValue;
    bool exact = false;
};

// Both groups non-empty; the values in any order.
MannWhitney mannWhitney(std::span<const double> first, std::span<const double> second);

struct KruskalWallis {
    double h = 0; // corrected for ties
    int degreesOfFreedom = 0;
    double pValue = 1; // from the chi-squared distribution
};

// Empty groups are left out; nothing when fewer than two groups hold values or every value is equal.
std::optional<KruskalWallis> kruskalWallis(std::span<const std::vector<double>> groups);

} // namespace cohort_stats
