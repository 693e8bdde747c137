// SPDX-License-Identifier: GPL-3.0-or-later
// Percentile intervals of the Youden-optimal threshold and of its sensitivity and specificity from a
// stratified bootstrap: cases and controls are each drawn again with replacement, as many as there
// are, and the Youden point is found anew in every replicate. The seed makes a run repeatable.
#pragma once

#include "cohort_stats/statistics/proportion_interval.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace cohort_stats {

struct YoudenBootstrap {
    std::uint64_t seed = 0;
    std::size_t replicates = 0;
    Interval threshold{}, sensitivity{}, specificity{};
};

inline constexpr std::size_t kDefaultReplicates = 2000;

// `cases` and `controls` non-empty, in any order; `replicates` above 0.
YoudenBootstrap bootstrapYouden(std::span<const double> cases, std::span<const double> controls,
                                std::uint64_t seed, std::size_t replicates = kDefaultReplicates,
                                double level = 0.95);

} // namespace cohort_stats
