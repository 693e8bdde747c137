// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/statistics/rank_tests.h"

#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/normal.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>

namespace cohort_stats {
namespace {

struct Ranked {
    std::vector<double> ranks; // in the order of the values given, ties get their mean rank
    double tieTerm = 0;        // the sum of t³ − t over the groups of t equal values
    bool ties = false;
};

Ranked rank(const std::vector<double>& values) {
    std::vector<std::size_t> order(values.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
    Ranked r;
    r.ranks.resize(values.size());
    for (std::size_t i = 0; i < order.size();) {
        std::size_t j = i + 1;
        while (j < order.size() && values[order[j]] == values[order[i]]) {
            ++j;
        }
        const double meanRank = (static_cast<double>(i + 1) + static_cast<double>(j)) / 2.0;
        for (std::size_t k = i; k < j; ++k) {
            r.ranks[order[k]] = meanRank;
        }
        const auto t = static_cast<double>(j - i);
        r.tieTerm += t * t * t - t;
        r.ties = r.ties || j - i > 1;
        i = j;
    }
    return r;
}

// P(W <= w) for W the Mann–Whitney statistic of groups of m and n values without ties: the number of
// ways to reach each value of W, counted by adding one value at a time.
double mannWhitneyLowerTail(std::size_t m, std::size_t n, double w) {
    // counts[k][u]: arrangements of k values of the first group among the values placed so far with
    // statistic u; built up over the n values of the second group as in the usual recursion.
    const std::size_t maxU = m * n;
    std::vector<std::vector<double>> counts(m + 1, std::vector<double>(maxU + 1, 0.0));
    // f(i, j, u) = f(i - 1, j, u - j) + f(i, j - 1, u): i values of the first, j of the second group.
    std::vector<std::vector<double>> previous(m + 1, std::vector<double>(maxU + 1, 0.0));
    for (std::size_t i = 0; i <= m; ++i) {
        previous[i][0] = 1.0; // j = 0: one way, u = 0
    }
    for (std::size_t j = 1; j <= n; ++j) {
        for (std::size_t i = 0; i <= m; ++i) {
            std::fill(counts[i].begin(), counts[i].end(), 0.0);
            for (std::size_t u = 0; u <= i * j; ++u) {
                double ways = previous[i][u];
                if (i > 0 && u >= j) {
                    ways += counts[i - 1][u - j];
                }
                counts[i][u] = ways;
            }
        }
        std::swap(counts, previous);
    }
    const std::vector<double>& all = previous[m];
    const double total = std::accumulate(all.begin(), all.end(), 0.0);
    double below = 0;
    for (std::size_t u = 0; u <= maxU && static_cast<double>(u) <= w + 1e-9; ++u) {
        below += all[u];
    }
    return below / total;
}

} // namespace

MannWhitney mannWhitney(std::span<const double> first, std::span<const double> second) {
    std::vector<double> all(first.begin(), first.end());
    all.insert(all.end(), second.begin(), second.end());
    const Ranked r = rank(all);
    const auto m = static_cast<double>(first.size());
    const auto n = static_cast<double>(second.size());
    double rankSum = 0;
    for (std::size_t i = 0; i < first.size(); ++i) {
        rankSum += r.ranks[i];
    }
    MannWhitney result;
    result.w = rankSum - m * (m + 1) / 2;
    if (first.size() < 50 && second.size() < 50 && !r.ties) {
        result.exact = true;
        const double p = result.w > m * n / 2
                             ? 1.0 - mannWhitneyLowerTail(first.size(), second.size(), result.w - 1)
                             : mannWhitneyLowerTail(first.size(), second.size(), result.w);
        result.pValue = std::min(2.0 * p, 1.0);
        return result;
    }
    const double centred = result.w - m * n / 2;
    const double sigma = std::sqrt(m * n / 12 * ((m + n + 1) - r.tieTerm / ((m + n) * (m + n - 1))));
    const double correction = centred > 0 ? 0.5 : centred < 0 ? -0.5 : 0.0;
    if (sigma <= 0) {
        return result;
    }
    const double z = (centred - correction) / sigma;
    result.pValue =
        std::min(1.0, 2.0 * boost::math::cdf(boost::math::complement(boost::math::normal(), std::abs(z))));
    return result;
}

std::optional<KruskalWallis> kruskalWallis(std::span<const std::vector<double>> groups) {
    std::vector<double> all;
    std::vector<std::size_t> sizes;
    for (const auto& g : groups) {
        if (!g.empty()) {
            all.insert(all.end(), g.begin(), g.end());
            sizes.push_back(g.size());
        }
    }
    if (sizes.size() < 2) {
        return std::nullopt;
    }
    const Ranked r = rank(all);
    const auto n = static_cast<double>(all.size());
    const double tieFactor = 1.0 - r.tieTerm / (n * n * n - n);
    if (tieFactor <= 0) {
        return std::nullopt;
    }
    double weighted = 0;
    std::size_t at = 0;
    for (std::size_t size : sizes) {
        const double sum = std::accumulate(r.ranks.begin() + static_cast<std::ptrdiff_t>(at),
                                           r.ranks.begin() + static_cast<std::ptrdiff_t>(at + size), 0.0);
        weighted += sum * sum / static_cast<double>(size);
        at += size;
    }
    KruskalWallis result;
    result.h = (12.0 * weighted / (n * (n + 1)) - 3.0 * (n + 1)) / tieFactor;
    result.degreesOfFreedom = static_cast<int>(sizes.size()) - 1;
    result.pValue = boost::math::cdf(
        boost::math::complement(boost::math::chi_squared(result.degreesOfFreedom), std::max(0.0, result.h)));
    return result;
}

} // namespace cohort_stats
