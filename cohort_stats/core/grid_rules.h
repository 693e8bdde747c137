// SPDX-License-Identifier: GPL-3.0-or-later
// What leaving a column of the cohort grid does to the row being edited. The column is given by its
// field name (any letter case); `editing` says whether the row is being edited or inserted, since
// outside editing nothing happens. The row is not stored here. Entering a column changes nothing.
#pragma once

#include "cohort_stats/core/cohort_row.h"

#include <string_view>

namespace cohort {

// Leaving the column of `field`: a changed albumin concentration recomputes "ALB (Q)" (only when both
// are above 0); an "ALB (Q)" the user changed (`changed`: the value differs from the one the column
// had when it was entered) replaces the concentrations, which are cleared; an "ALB (Q)" merely passed
// through keeps them. Leaving any of the six quotient and concentration columns then recomputes
// "VEXA (Q)" (when both VEXA values are above 0) and the derived values. Answers whether the rule
// recalculated the row.
bool JvDBGrid1ColExit(CohortRow& row, std::string_view field, bool editing, bool changed);

} // namespace cohort
