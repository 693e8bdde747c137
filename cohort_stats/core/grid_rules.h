// What entering and leaving a column of the cohort grid does to the row being edited. The column
// is given by its field name (any letter case); `editing` says whether the row is being edited or
// inserted, since outside editing nothing happens. The row is not stored here.
#pragma once

#include "cohort_row.h"

#include <string_view>

namespace cohort {

// Leaving the column of `field`: a changed albumin concentration recomputes "ALB (Q)" (only when both
// are above 0), a typed "ALB (Q)" clears both concentrations; leaving any of the six quotient and
// concentration columns then recomputes "VEXA (Q)" (when both VEXA values are above 0) and the
// derived values. Answers whether the rule recalculated the row.
bool JvDBGrid1ColExit(CohortRow& row, std::string_view field, bool editing);

// Entering the column of `field`: for "ALB (Q)" clears "ALB (CSF)" and "ALB (Ser)" (set to 0).
// Answers whether the grid must be repainted.
bool JvDBGrid1ColEnter(CohortRow& row, std::string_view field, bool editing);

} // namespace cohort
