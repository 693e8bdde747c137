// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/statistics/agreement.h"

#include <cmath>

namespace cohort_stats {

std::optional<Agreement> cohensKappa(const CountTable& table, double level) {
    const std::size_t k = table.size();
    double total = 0;
    for (const auto& row : table) {
        if (row.size() != k) {
            return std::nullopt;
        }
        for (std::size_t count : row) {
            total += static_cast<double>(count);
        }
    }
    if (k < 2 || total == 0) {
        return std::nullopt;
    }
    std::vector<double> rowShare(k, 0.0), columnShare(k, 0.0);
    double observed = 0;
    for (std::size_t i = 0; i < k; ++i) {
        for (std::size_t j = 0; j < k; ++j) {
            const double p = static_cast<double>(table[i][j]) / total;
            rowShare[i] += p;
            columnShare[j] += p;
            if (i == j) {
                observed += p;
            }
        }
    }
    double chance = 0;
    for (std::size_t i = 0; i < k; ++i) {
        chance += rowShare[i] * columnShare[i];
    }
    if (chance >= 1) {
        return std::nullopt;
    }
    Agreement a;
    a.observed = observed;
    a.kappa = (observed - chance) / (1 - chance);
    // Large-sample variance of kappa: each cell's weight (1 on the diagonal) less the shares of its
    // row and column category, scaled by 1 - kappa.
    double sum = 0;
    for (std::size_t i = 0; i < k; ++i) {
        for (std::size_t j = 0; j < k; ++j) {
            const double weight = (i == j ? 1.0 : 0.0) - (columnShare[i] + rowShare[j]) * (1 - a.kappa);
            sum += static_cast<double>(table[i][j]) / total * weight * weight;
        }
    }
    const double excess = a.kappa - chance * (1 - a.kappa);
    a.standardError = std::sqrt(std::max(0.0, sum - excess * excess) / ((1 - chance) * (1 - chance) * total));
    const double z = normalQuantileTwoSided(level);
    a.interval = {a.kappa - z * a.standardError, a.kappa + z * a.standardError};
    return a;
}

} // namespace cohort_stats
