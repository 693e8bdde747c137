// SPDX-License-Identifier: GPL-3.0-or-later
// Value of one reference-curve entry.
#include "vexa_reference/vexa_reference_table.h"

#include <cmath>

namespace vexa {

long double curveValue(const CurveEntry& entry, double q) {
    const long double ql = q;
    return entry.a * std::sqrt(ql * ql + entry.b) - entry.c;
}

} // namespace vexa
