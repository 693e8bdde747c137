#include "row_recalc.h"

#include "text_rules.h"
#include "vexa_formulas.h"

namespace cohort {

namespace {

constexpr int kVexaRow = 4;
constexpr int kLim = 0;
constexpr int kMean = 1;

void storeIfPositive(CohortRow& row, std::string_view field, long double value, int decimals) {
    if (value > 0) {
        row.setReal(field, roundToDecimals(static_cast<double>(value), decimals));
    } else {
        row.clear(field);
    }
}

void storeAmount(CohortRow& row, std::string_view field, long double loc) {
    if (loc != kLocNotComputed) {
        row.setReal(field, roundToDecimals(static_cast<double>(loc), 3));
    } else {
        row.clear(field);
    }
}

// One curve kind: the fraction and the amount against it.
void storeAgainstCurve(CohortRow& row, int kind, double qAlb, std::string_view ifField, std::string_view locField) {
    long double loc = 0;
    const long double fraction = Calc_IF_VEXA(kVexaRow, kind, loc, row.real("VEXA (Ser)"), row.real("VEXA (CSF)"),
                                              row.real("VEXA (Q)"), qAlb);
    storeIfPositive(row, ifField, fraction, 3);
    storeAmount(row, locField, loc);
}

}  // namespace

void storeDerivedValues(CohortRow& row, double qAlb) {
    if (row.real("VEXA (Ser)") <= 0.01) {
        return;
    }
    storeAgainstCurve(row, kMean, qAlb, "VEXA IF (mean)", "VEXA Loc (mean)");
    storeAgainstCurve(row, kLim, qAlb, "VEXA IF", "VEXA LOC");
    storeIfPositive(row, "Q MEAN", Get_RefQ(kVexaRow, kMean, qAlb), 2);
    storeIfPositive(row, "Q LIM", Get_RefQ(kVexaRow, kLim, qAlb), 2);
}

bool Recalc_Row(CohortRow& row) {
    const double albCsf = row.real("ALB (CSF)");
    const double albSer = row.real("ALB (Ser)");
    if (albCsf > 0.001 && albSer > 0.001) {
        row.setReal("ALB (Q)", Quot_Alb(albCsf, albSer, 0));
    }
    const double vexaCsf = row.real("VEXA (CSF)");
    const double vexaSer = row.real("VEXA (Ser)");
    if (vexaSer > 0.001 && vexaCsf > 0.001) {
        row.setReal("VEXA (Q)", Quot_VEXA(vexaCsf, vexaSer, 0));
    }
    const bool usable = row.real("VEXA (Q)") > 0.01 && row.real("ALB (Q)") > 0.01;
    storeDerivedValues(row, row.real("ALB (Q)"));
    return usable;
}

}  // namespace cohort
