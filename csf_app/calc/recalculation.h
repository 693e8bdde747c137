// SPDX-License-Identifier: GPL-3.0-or-later
// The recalculation chain of a patient record, run before every save and after an example
// case is written: the quotients and limits from C and S, then the antibody indices.
#pragma once

#include "csf_app/calc/quotients.h"
#include "csf_app/calc/record.h"

namespace csf {

// One step of the chain: while editing, derives the analyte's quotient (and the IgG or IgM
// limit at the record's albumin quotient) when C and S are both present; never writes C or
// S, never clears a stored quotient. Throws CalcError when the quotient cannot be formed.
void recalcAnalyte(Record& record, Analyte analyte, bool editing);

// recalc_Alb ends with the colour check, also when not editing; it returns true for red.
bool recalc_Alb(Record& record, bool editing);
void recalc_IgG(Record& record, bool editing);
void recalc_IGA(Record& record, bool editing);
void recalc_IgM(Record& record, bool editing);
void recalc_VEXA(Record& record, bool editing);

// The whole chain: albumin, IgG, IgA, IgM, VEXA, antibody indices. Returns the colour check
// of the albumin quotient (true: above the age limit). An error stops the chain.
bool recalc_Datensatz(Record& record, bool editing);

// The same for code outside the calculation: recalculates `record` as it is before it is stored.
// Returns true when the albumin quotient lies above the age limit.
inline bool recalculateRecord(Record& record) {
    return recalc_Datensatz(record, true);
}

} // namespace csf
