// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/statistics/cutoff_table.h"

#include <algorithm>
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

// The predictive value of a positive (or negative) result at `prevalence`, from sensitivity and
// specificity; its interval from the likelihood ratio's where that has one.
std::optional<Estimate> atPrevalence(const CutoffRow& row, double prevalence, bool negative) {
    if (!row.sensitivity || !row.specificity) {
        return std::nullopt;
    }
    const double se = row.sensitivity->value, sp = row.specificity->value;
    // A positive result: true positives se·p among all positives se·p + (1 − sp)(1 − p); a negative
    // result: true negatives sp(1 − p) among sp(1 − p) + (1 − se)p.
    const double hit = negative ? sp * (1 - prevalence) : se * prevalence;
    const double miss = negative ? (1 - se) * prevalence : (1 - sp) * (1 - prevalence);
    if (hit + miss <= 0) {
        return std::nullopt;
    }
    Estimate e{hit / (hit + miss), std::nullopt};
    const std::optional<Estimate>& ratio = negative ? row.likelihoodNegative : row.likelihoodPositive;
    if (ratio && ratio->interval) {
        const auto value = [&](double lr) {
            return negative ? 1 - postTest(prevalence, lr) : postTest(prevalence, lr);
        };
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
        row.positivePredictiveAtPrevalence = atPrevalence(row, *prevalence, false);
        row.negativePredictiveAtPrevalence = atPrevalence(row, *prevalence, true);
    }
    return row;
}

} // namespace cohort_stats
