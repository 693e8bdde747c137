// SPDX-License-Identifier: GPL-3.0-or-later
// Recalculation of one cohort row: the derived values (fractions, amounts, reference quotients)
// and Recalc_Row, which completes an imported row and judges whether it is usable.
#pragma once

#include "cohort_stats/core/cohort_row.h"

#include <cstddef>
#include <optional>

namespace cohort {

// Fills "VEXA IF (mean)", "VEXA Loc (mean)", "VEXA IF", "VEXA LOC", "Q MEAN" and "Q LIM" from the
// row's "VEXA (CSF)", "VEXA (Ser)", "VEXA (Q)" and the albumin quotient qAlb. Fractions and reference
// quotients are stored rounded (3 and 2 decimals) when above 0, else emptied; amounts are stored
// rounded to 3 decimals when computed, else emptied. Does nothing when "VEXA (Ser)" <= 0.01.
void storeDerivedValues(CohortRow& row, double qAlb);

// The intrathecal fraction a row holds in ifField ("VEXA IF" or "VEXA IF (mean)"): its value when
// stored; 0 when it is empty beside a computed amount in locField and a kappa CSF value above 0.001
// (a sample at or below the curve, which the recalculation leaves empty); otherwise unknown.
std::optional<double> intrathecalFraction(const CohortRow& row, std::size_t ifField, std::size_t locField);

// Recomputes "ALB (Q)" and "VEXA (Q)" from the concentrations where both are above 0.001 (else the
// quotient read stays), then the derived values. Answers whether both quotients are above 0.01.
bool Recalc_Row(CohortRow& row);

} // namespace cohort
