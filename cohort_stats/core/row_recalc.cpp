// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/row_recalc.h"

#include "cohort_stats/core/text_rules.h"
#include "cohort_stats/core/vexa_formulas.h"

namespace cohort {

namespace {

constexpr int kVexaRow = 4;
constexpr int kLim = 0;
constexpr int kMean = 1;

void storeIfPositive(CohortRow& row, std::size_t field, long double value, int decimals) {
    if (value > 0) {
        row.setReal(field, roundToDecimals(static_cast<double>(value), decimals));
    } else {
        row.clear(field);
    }
}

void storeAmount(CohortRow& row, std::size_t field, long double loc) {
    if (loc != kLocNotComputed) {
        row.setReal(field, roundToDecimals(static_cast<double>(loc), 3));
    } else {
        row.clear(field);
    }
}

// One curve kind: the fraction and the amount against it.
void storeAgainstCurve(CohortRow& row, int kind, double qAlb, std::size_t ifField, std::size_t locField) {
    long double loc = 0;
    const long double fraction = Calc_IF_VEXA(kVexaRow, kind, loc, row.real(fields::VEXA_Ser),
                                              row.real(fields::VEXA_CSF), row.real(fields::VEXA_Q), qAlb);
    storeIfPositive(row, ifField, fraction, 3);
    storeAmount(row, locField, loc);
}

} // namespace

void storeDerivedValues(CohortRow& row, double qAlb) {
    if (row.real(fields::VEXA_Ser) <= 0.01) {
        return;
    }
    storeAgainstCurve(row, kMean, qAlb, fields::VEXA_IF_mean, fields::VEXA_Loc_mean);
    storeAgainstCurve(row, kLim, qAlb, fields::VEXA_IF, fields::VEXA_LOC);
    storeIfPositive(row, fields::Q_MEAN, Get_RefQ(kVexaRow, kMean, qAlb), 2);
    storeIfPositive(row, fields::Q_LIM, Get_RefQ(kVexaRow, kLim, qAlb), 2);
}

std::optional<double> intrathecalFraction(const CohortRow& row, std::size_t ifField, std::size_t locField) {
    if (!row.isEmpty(ifField)) {
        return row.real(ifField);
    }
    if (!row.isEmpty(locField) && row.real(fields::VEXA_CSF) > kLeastValue) {
        return 0.0;
    }
    return std::nullopt;
}

bool Recalc_Row(CohortRow& row) {
    const double albCsf = row.real(fields::ALB_CSF);
    const double albSer = row.real(fields::ALB_Ser);
    if (albCsf > 0.001 && albSer > 0.001) {
        row.setReal(fields::ALB_Q, Quot_Alb(albCsf, albSer, 0));
    }
    const double vexaCsf = row.real(fields::VEXA_CSF);
    const double vexaSer = row.real(fields::VEXA_Ser);
    if (vexaSer > 0.001 && vexaCsf > 0.001) {
        row.setReal(fields::VEXA_Q, Quot_VEXA(vexaCsf, vexaSer, 0));
    }
    const bool usable = row.real(fields::VEXA_Q) > 0.01 && row.real(fields::ALB_Q) > 0.01;
    storeDerivedValues(row, row.real(fields::ALB_Q));
    return usable;
}

} // namespace cohort
