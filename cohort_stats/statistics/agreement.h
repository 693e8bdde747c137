// SPDX-License-Identifier: GPL-3.0-or-later
// Agreement of two ratings of the same cases (a marker at its cut-off against a binary reference such
// as oligoclonal bands): observed agreement and Cohen's kappa with its large-sample standard error and
// confidence interval.
#pragma once

#include "cohort_stats/statistics/contingency_tests.h"
#include "cohort_stats/statistics/proportion_interval.h"

#include <optional>

namespace cohort_stats {

struct Agreement {
    double observed = 0; // share of cases on the diagonal
    double kappa = 0;
    double standardError = 0; // not under the null hypothesis: the one the interval uses
    Interval interval{};
};

// A square table (rows: first rating, columns: second, categories in one order); nothing when it is
// not square, holds no count, or chance alone would give full agreement.
std::optional<Agreement> cohensKappa(const CountTable& table, double level = 0.95);

} // namespace cohort_stats
