// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of counts in a table of categories, as R's chisq.test, fisher.test and mcnemar.test give them
// by default: Pearson's chi-squared test (with Yates's continuity correction in a 2×2 table),
// Fisher's exact test of a 2×2 table and McNemar's test of paired results, also exact.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace cohort_stats {

// Rows of counts, all of one length.
using CountTable = std::vector<std::vector<std::size_t>>;

struct ChiSquared {
    double statistic = 0;
    int degreesOfFreedom = 0;
    double pValue = 1;
    bool continuityCorrected = false;
    // An expected count below 5 somewhere: the approximation may be poor (R warns then).
    bool smallExpected = false;
};

// Nothing when the table has fewer than two rows or columns, or a row or column holds no count.
std::optional<ChiSquared> chiSquaredTest(const CountTable& table, bool correctTwoByTwo = true);

// The two-sided p-value of Fisher's exact test of the table {{a, b}, {c, d}}: the probability, given
// the margins, of every table no more likely than the one observed.
double fisherExactTwoByTwo(std::size_t a, std::size_t b, std::size_t c, std::size_t d);

struct McNemar {
    double statistic = 0;   // with continuity correction unless the discordant counts are equal
    double pValue = 1;      // chi-squared with one degree of freedom
    double exactPValue = 1; // the two-sided binomial test of the discordant counts
};

// From the two discordant counts (first positive only, second positive only); nothing when both are 0.
std::optional<McNemar> mcnemarTest(std::size_t firstOnly, std::size_t secondOnly);

} // namespace cohort_stats
