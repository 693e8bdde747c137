// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/statistics/contingency_tests.h"

#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/chi_squared.hpp>

#include <algorithm>
#include <cmath>

namespace cohort_stats {
namespace {

double chiSquaredUpperTail(double statistic, int df) {
    return boost::math::cdf(boost::math::complement(boost::math::chi_squared(df), std::max(0.0, statistic)));
}

// log P(X = x) for X hypergeometric: x of the `drawn` from a population with `marked` of `total`.
double logHypergeometric(double x, double marked, double total, double drawn) {
    auto logChoose = [](double n, double k) {
        return std::lgamma(n + 1) - std::lgamma(k + 1) - std::lgamma(n - k + 1);
    };
    return logChoose(marked, x) + logChoose(total - marked, drawn - x) - logChoose(total, drawn);
}

} // namespace

std::optional<ChiSquared> chiSquaredTest(const CountTable& table, bool correctTwoByTwo) {
    const std::size_t rows = table.size();
    const std::size_t columns = rows == 0 ? 0 : table.front().size();
    if (rows < 2 || columns < 2) {
        return std::nullopt;
    }
    std::vector<double> rowSums(rows, 0.0), columnSums(columns, 0.0);
    double total = 0;
    for (std::size_t i = 0; i < rows; ++i) {
        for (std::size_t j = 0; j < columns; ++j) {
            const auto count = static_cast<double>(table[i][j]);
            rowSums[i] += count;
            columnSums[j] += count;
            total += count;
        }
    }
    if (std::count(rowSums.begin(), rowSums.end(), 0.0) > 0 ||
        std::count(columnSums.begin(), columnSums.end(), 0.0) > 0) {
        return std::nullopt;
    }
    ChiSquared result;
    result.continuityCorrected = correctTwoByTwo && rows == 2 && columns == 2;
    for (std::size_t i = 0; i < rows; ++i) {
        for (std::size_t j = 0; j < columns; ++j) {
            const double expected = rowSums[i] * columnSums[j] / total;
            result.smallExpected = result.smallExpected || expected < 5;
            double deviation = std::abs(static_cast<double>(table[i][j]) - expected);
            if (result.continuityCorrected) {
                deviation -= std::min(0.5, deviation);
            }
            result.statistic += deviation * deviation / expected;
        }
    }
    result.degreesOfFreedom = static_cast<int>((rows - 1) * (columns - 1));
    result.pValue = chiSquaredUpperTail(result.statistic, result.degreesOfFreedom);
    return result;
}

double fisherExactTwoByTwo(std::size_t a, std::size_t b, std::size_t c, std::size_t d) {
    const auto marked = static_cast<double>(a + c); // first column
    const auto total = static_cast<double>(a + b + c + d);
    const auto drawn = static_cast<double>(a + b); // first row
    const double low = std::max(0.0, drawn - (total - marked));
    const double high = std::min(drawn, marked);
    const double observed = logHypergeometric(static_cast<double>(a), marked, total, drawn);
    // Tables as likely as the observed one count in full; the relative margin is R's.
    const double limit = observed + std::log1p(1e-7);
    double p = 0;
    for (double x = low; x <= high; ++x) {
        const double logP = logHypergeometric(x, marked, total, drawn);
        if (logP <= limit) {
            p += std::exp(logP);
        }
    }
    return std::min(1.0, p);
}

std::optional<McNemar> mcnemarTest(std::size_t firstOnly, std::size_t secondOnly) {
    const std::size_t discordant = firstOnly + secondOnly;
    if (discordant == 0) {
        return std::nullopt;
    }
    McNemar result;
    double difference = std::abs(static_cast<double>(firstOnly) - static_cast<double>(secondOnly));
    if (firstOnly != secondOnly) {
        difference -= 1.0;
    }
    result.statistic = difference * difference / static_cast<double>(discordant);
    result.pValue = chiSquaredUpperTail(result.statistic, 1);
    const boost::math::binomial fair(static_cast<double>(discordant), 0.5);
    const double tail = boost::math::cdf(fair, static_cast<double>(std::min(firstOnly, secondOnly)));
    result.exactPValue = std::min(1.0, 2.0 * tail);
    return result;
}

} // namespace cohort_stats
