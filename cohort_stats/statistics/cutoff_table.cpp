// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/statistics/cutoff_table.h"

#include <cmath>

namespace cohort_stats {
namespace {

std::optional<Estimate> proportion(std::size_t part, std::size_t whole, double level) {
    if (whole == 0) {
        return std::nullopt;
    }
    return Estimate{static_cast<double>(part) / static_cast<double>(whole),
                    wilsonInterval(part, whole, level)};
}

// The ratio of the shares a/(a+b) and c/(c+d); its interval by the log method, whose standard error
// of the logarithm is sqrt(1/a − 1/(a+b) + 1/c − 1/(c+d)).
std::optional<Estimate> ratioOfShares(std::size_t a, std::size_t b, std::size_t c, std::size_t d,
                                      double level) {
    if (a + b == 0 || c + d == 0 || c == 0) {
        return std::nullopt;
    }
    const auto share = [](std::size_t x, std::size_t y) {
        return static_cast<double>(x) / static_cast<double>(x + y);
    };
    Estimate e{share(a, b) / share(c, d), std::nullopt};
    if (a > 0) {
        const double se = std::sqrt(1.0 / static_cast<double>(a) - 1.0 / static_cast<double>(a + b) +
                                    1.0 / static_cast<double>(c) - 1.0 / static_cast<double>(c + d));
        const double z = normalQuantileTwoSided(level);
        e.interval = Interval{e.value * std::exp(-z * se), e.value * std::exp(z * se)};
    }
    return e;
}

// Post-test probability from the pre-test odds and a likelihood ratio; it rises with the ratio, so
// the ratio's interval carries over.
double postTest(double prevalence, double likelihoodRatio) {
    const double odds = prevalence / (1 - prevalence) * likelihoodRatio;
    return odds / (1 + odds);
}

std::optional<Estimate> atPrevalence(const std::optional<Estimate>& ratio, double prevalence, bool negative) {
    if (!ratio) {
        return std::nullopt;
    }
    // The negative predictive value is one less the post-test probability of a negative result.
    const auto value = [&](double lr) {
        return negative ? 1 - postTest(prevalence, lr) : postTest(prevalence, lr);
    };
    Estimate e{value(ratio->value), std::nullopt};
    if (ratio->interval) {
        const double a = value(ratio->interval->low), b = value(ratio->interval->high);
        e.interval = Interval{std::min(a, b), std::max(a, b)};
    }
    return e;
}

} // namespace

CutoffRow cutoffRow(const CutoffCounts& k, double level, std::optional<double> prevalence) {
    CutoffRow row;
    row.counts = k;
    row.sensitivity = proportion(k.truePositive, k.truePositive + k.falseNegative, level);
    row.specificity = proportion(k.trueNegative, k.trueNegative + k.falsePositive, level);
    row.positivePredictive = proportion(k.truePositive, k.truePositive + k.falsePositive, level);
    row.negativePredictive = proportion(k.trueNegative, k.trueNegative + k.falseNegative, level);
    // LR+ = sensitivity / (1 − specificity), LR− = (1 − sensitivity) / specificity.
    row.likelihoodPositive =
        ratioOfShares(k.truePositive, k.falseNegative, k.falsePositive, k.trueNegative, level);
    row.likelihoodNegative =
        ratioOfShares(k.falseNegative, k.truePositive, k.trueNegative, k.falsePositive, level);
    if (prevalence) {
        row.positivePredictiveAtPrevalence = atPrevalence(row.likelihoodPositive, *prevalence, false);
        row.negativePredictiveAtPrevalence = atPrevalence(row.likelihoodNegative, *prevalence, true);
    }
    return row;
}

} // namespace cohort_stats
