// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/statistics/youden_bootstrap.h"

#include "cohort_stats/statistics/order_statistics.h"
#include "cohort_stats/statistics/roc_analysis.h"

#include <algorithm>
#include <random>
#include <vector>

namespace cohort_stats {
namespace {

// A sample of `from`'s size drawn with replacement, ascending.
void resample(std::span<const double> from, std::mt19937_64& random, std::vector<double>& into) {
    std::uniform_int_distribution<std::size_t> pick(0, from.size() - 1);
    into.resize(from.size());
    for (double& v : into) {
        v = from[pick(random)];
    }
    std::sort(into.begin(), into.end());
}

Interval percentiles(std::vector<double>& values, double level) {
    std::sort(values.begin(), values.end());
    const double tail = (1 - level) / 2;
    return {quantile(values, tail), quantile(values, 1 - tail)};
}

} // namespace

YoudenBootstrap bootstrapYouden(std::span<const double> cases, std::span<const double> controls,
                                std::uint64_t seed, std::size_t replicates, double level) {
    std::mt19937_64 random(seed);
    std::vector<double> caseSample, controlSample, thresholds, sensitivities, specificities;
    thresholds.reserve(replicates);
    sensitivities.reserve(replicates);
    specificities.reserve(replicates);
    for (std::size_t r = 0; r < replicates; ++r) {
        resample(cases, random, caseSample);
        resample(controls, random, controlSample);
        const RocPoint best = analyzeRoc(caseSample, controlSample, level).youden;
        thresholds.push_back(best.threshold);
        sensitivities.push_back(best.sensitivity);
        specificities.push_back(best.specificity);
    }
    YoudenBootstrap result;
    result.seed = seed;
    result.replicates = replicates;
    result.threshold = percentiles(thresholds, level);
    result.sensitivity = percentiles(sensitivities, level);
    result.specificity = percentiles(specificities, level);
    return result;
}

} // namespace cohort_stats
