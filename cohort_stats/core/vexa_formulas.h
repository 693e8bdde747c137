// SPDX-License-Identifier: GPL-3.0-or-later
// The quotient and reference formulas of a cohort row: Quot_Alb, Quot_VEXA (both truncating),
// Get_RefQ and Calc_IF_VEXA on the reference table i_arr of the VEXA diagram module.
#pragma once

namespace cohort {

// The amount that Calc_IF_VEXA leaves when it cannot compute one.
inline constexpr long double kLocNotComputed = 2147483647.0L;
// A quotient or concentration counts only above this (as the double a cell holds).
inline constexpr long double kLeastValue = static_cast<long double>(0.001);

// Trunc(csf / ser * 10) / 10 when both are above 0, else dflt (albumin: CSF mg/l, serum g/l). The cut
// is made on the decimal value of the product (rounded to 12 significant digits), so an exact tenth
// such as 844 / 42.2 = 20 is not cut to 19.9.
double Quot_Alb(double csf, double ser, double dflt);
// Trunc(1000 * csf / ser * 10) / 10 when both are above 0, else dflt (both in mg/l), cut like Quot_Alb.
double Quot_VEXA(double csf, double ser, double dflt);

// The reference quotient a * sqrt(qAlb^2 + b) - c of entry (row, kind) of i_arr, or 0 when qAlb is
// not above 0.
long double Get_RefQ(int row, int kind, long double qAlb);

// The intrathecal fraction in percent against entry (row, kind) at qAlb: Loc receives the locally
// synthesised amount ser * (q - ref) / 1000 when q > 0.001, else kLocNotComputed; the fraction is
// Loc / csf * 100 when csf > 0.001, else 0 (so it is huge when Loc was not computed).
long double Calc_IF_VEXA(int row, int kind, long double& Loc, long double ser, long double csf, long double q,
                         long double qAlb);

} // namespace cohort
