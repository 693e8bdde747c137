// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/vexa_formulas.h"

#include "vexa_reference/vexa_reference_table.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>
#include <system_error>

namespace cohort {

namespace {

const vexa::CurveEntry& entry(int row, int kind) {
    if (row < 0 || row >= static_cast<int>(vexa::i_arr.size()) || kind < 0 || kind > vexa::I_Low) {
        throw std::out_of_range("There is no reference curve for row " + std::to_string(row) + ", kind " +
                                std::to_string(kind) + ".");
    }
    return vexa::i_arr[static_cast<std::size_t>(row)][static_cast<std::size_t>(kind)];
}

// Trunc(tenths) / 10 of the decimal value the product stands for: a product such as 1000 * 0.7 / 10 * 10
// lands a few units in the last place below 700 in binary, and cutting that would lose a whole tenth.
// Twelve significant digits are far more than any laboratory value carries and far fewer than the
// error of the binary product, so rounding to them first gives back the decimal value.
double truncatedTenths(double tenths) {
    char buffer[32];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, tenths, std::chars_format::scientific, 11);
    double decimal = tenths;
    if (written.ec == std::errc()) {
        std::from_chars(buffer, written.ptr, decimal);
    }
    return std::trunc(decimal) / 10;
}

} // namespace

double Quot_Alb(double csf, double ser, double dflt) {
    if (csf > 0 && ser > 0) {
        return truncatedTenths(csf / ser * 10);
    }
    return dflt;
}

double Quot_VEXA(double csf, double ser, double dflt) {
    if (csf > 0 && ser > 0) {
        return truncatedTenths(1000 * csf / ser * 10);
    }
    return dflt;
}

long double Get_RefQ(int row, int kind, long double qAlb) {
    if (qAlb > 0) {
        return vexa::curveValue(entry(row, kind), static_cast<double>(qAlb));
    }
    return 0;
}

long double Calc_IF_VEXA(int row, int kind, long double& Loc, long double ser, long double csf, long double q,
                         long double qAlb) {
    Loc = kLocNotComputed;
    const long double ref = vexa::curveValue(entry(row, kind), static_cast<double>(qAlb));
    // The guards compare with the double 0.001 a cell holds: the long double 0.001L lies below
    // it, so a value of exactly 0.001 would pass and divide by it.
    if (q > kLeastValue) {
        Loc = ser * (q - ref) / 1000;
    }
    if (csf > kLeastValue) {
        return Loc / csf * 100;
    }
    return 0;
}

} // namespace cohort
