#include "vexa_formulas.h"

#include "vexa_reference_table.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace cohort {

namespace {

const vexa::Curve_Entry& entry(int row, int kind) {
    if (row < 0 || row >= static_cast<int>(vexa::i_arr.size()) || kind < 0 || kind > vexa::I_Low) {
        throw std::out_of_range("There is no reference curve for row " + std::to_string(row) + ", kind " +
                                std::to_string(kind) + ".");
    }
    return vexa::i_arr[static_cast<std::size_t>(row)][static_cast<std::size_t>(kind)];
}

} // namespace

double Quot_Alb(double csf, double ser, double dflt) {
    if (csf > 0 && ser > 0) {
        return static_cast<double>(std::trunc(static_cast<long double>(csf) / ser * 10) / 10);
    }
    return dflt;
}

double Quot_VEXA(double csf, double ser, double dflt) {
    if (csf > 0 && ser > 0) {
        return static_cast<double>(std::trunc(1000 * static_cast<long double>(csf) / ser * 10) / 10);
    }
    return dflt;
}

long double Get_RefQ(int row, int kind, long double qAlb) {
    if (qAlb > 0) {
        return vexa::Curve_Value(entry(row, kind), static_cast<double>(qAlb));
    }
    return 0;
}

long double Calc_IF_VEXA(int row, int kind, long double& Loc, long double ser, long double csf, long double q,
                         long double qAlb) {
    Loc = kLocNotComputed;
    const long double ref = vexa::Curve_Value(entry(row, kind), static_cast<double>(qAlb));
    if (q > 0.001L) {
        Loc = ser * (q - ref) / 1000;
    }
    if (csf > 0.001L) {
        return Loc / csf * 100;
    }
    return 0;
}

} // namespace cohort
