// SPDX-License-Identifier: GPL-3.0-or-later
// The reference-curve table: 5 analyte rows x 3 curve kinds, the one source of the curve constants
// of the VEXA Sorelgram and of the CSF Ig(X) reference curves.
// The value of an entry at the albumin quotient q (quotient x 1000) is a*sqrt(q^2 + b) - c.
#pragma once

#include <array>

namespace vexa {

// Curve kinds, in table order.
enum IGX_Typ { I_Lim = 0, I_Mean = 1, I_Low = 2 };

// Analyte rows, in table order. The VEXA row serves the VEXA diagram and the row recalculation; the
// IgG, IgA and IgM rows serve the CSF reference curves.
enum VexaRow { RowNone = 0, RowIgG = 1, RowIgA = 2, RowIgM = 3, RowVexa = 4 };

struct CurveEntry {
    long double a, b, c;
};

using ReferenceTable = std::array<std::array<CurveEntry, 3>, 5>;

inline constexpr ReferenceTable i_arr = {{
    {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    {{{0.93L, 6, 1.7L}, {0.65L, 8, 1.4L}, {0.33L, 2, 0.3L}}},
    {{{0.77L, 23, 3.1L}, {0.47L, 27, 2.1L}, {0.17L, 74, 1.3L}}},
    {{{0.67L, 120, 7.1L}, {0.33L, 306, 5.7L}, {0.04L, 442, 0.82L}}},
    {{{3.27L, 33, 8.2L}, {1.95L, 33, 4.85L}, {0.78L, 33, 2}}},
}};

// a*sqrt(q^2 + b) - c of one entry, carried in extended precision.
long double curveValue(const CurveEntry& entry, double q);

} // namespace vexa
