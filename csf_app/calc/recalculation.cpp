// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/calc/recalculation.h"

#include "csf_app/calc/albumin_check.h"
#include "csf_app/calc/antibody_index.h"
#include "csf_app/calc/sampling_age.h"

namespace csf {

void recalcAnalyte(Record& record, Analyte analyte, bool editing) {
    if (!editing)
        return;
    const AnalyteRule& rule = analyteRule(analyte);
    const double c = record.asDouble(rule.c);
    const double s = record.asDouble(rule.s);
    if (!isPresent(c) || !isPresent(s))
        return;
    record.setDouble(rule.q, rule.quotient(c, s));
    if (rule.chainWritesLimit)
        record.setDouble(*rule.lim,
                         static_cast<double>(Get_ALBQ(rule.art, IGX_Typ::I_Lim, record.asDouble("ALB_Q"))));
}

bool recalc_Alb(Record& record, bool editing) {
    recalcAnalyte(record, Analyte::Alb, editing);
    return albQAboveAgeLimit(record);
}

void recalc_IgG(Record& record, bool editing) {
    recalcAnalyte(record, Analyte::IgG, editing);
}
void recalc_IGA(Record& record, bool editing) {
    recalcAnalyte(record, Analyte::IgA, editing);
}
void recalc_IgM(Record& record, bool editing) {
    recalcAnalyte(record, Analyte::IgM, editing);
}
void recalc_VEXA(Record& record, bool editing) {
    recalcAnalyte(record, Analyte::VEXA, editing);
}

bool recalc_Datensatz(Record& record, bool editing) {
    const bool albQRed = recalc_Alb(record, editing);
    recalc_IgG(record, editing);
    recalc_IGA(record, editing);
    recalc_IgM(record, editing);
    recalc_VEXA(record, editing);
    recalc_QSpec(record, editing);
    return albQRed;
}

} // namespace csf
