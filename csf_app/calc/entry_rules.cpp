// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/calc/entry_rules.h"

#include "csf_app/calc/albumin_check.h"
#include "csf_app/calc/sampling_age.h"

namespace csf {

EntryResult runEntry(Analyte analyte, EntryBoxes boxes, double albQ, EntryContext ctx) {
    EntryResult result;
    if (!ctx.calcEnabled || !ctx.editing)
        return result;
    const AnalyteRule& rule = analyteRule(analyte);
    result.ran = true;
    result.boxes = boxes;
    try {
        if (isPresent(boxes.c) && isPresent(boxes.s)) {
            const double q = rule.quotient(boxes.c, boxes.s);
            result.boxes.q = rule.qBox.hold(q);
            result.quotientHeld = q > rule.qBox.max;
            result.effect = EntryEffect::Derived;
            if (rule.lim)
                result.limit = static_cast<double>(Get_ALBQ(rule.art, IGX_Typ::I_Lim, albQ));
        } else if (ctx.quotientTyped && isPresent(boxes.q) && (isPresent(boxes.c) || isPresent(boxes.s))) {
            result.boxes.c = 0;
            result.boxes.s = 0;
            result.effect = EntryEffect::ConcentrationsCleared;
        }
    } catch (const CalcError& e) {
        result.error = e.what();
        result.boxes.q = 0;
    }
    return result;
}

EntryResult Alb_Entry(EntryBoxes boxes, EntryContext ctx, std::string_view ageText,
                      std::optional<double> samplingAge) {
    EntryResult result = runEntry(Analyte::Alb, boxes, 0, ctx);
    if (result.error.empty())
        result.albQRed = albQAboveAgeLimit(samplingAge, ageText, result.ran ? result.boxes.q : boxes.q);
    return result;
}

EntryResult IgG_Entry(EntryBoxes boxes, double albQ, EntryContext ctx) {
    return runEntry(Analyte::IgG, boxes, albQ, ctx);
}

EntryResult IgA_Entry(EntryBoxes boxes, double albQ, EntryContext ctx) {
    return runEntry(Analyte::IgA, boxes, albQ, ctx);
}

EntryResult IgM_Entry(EntryBoxes boxes, double albQ, EntryContext ctx) {
    return runEntry(Analyte::IgM, boxes, albQ, ctx);
}

EntryResult VEXA_Entry(EntryBoxes boxes, EntryContext ctx) {
    return runEntry(Analyte::VEXA, boxes, 0, ctx);
}

void storeEntry(Record& record, Analyte analyte, const EntryResult& result) {
    if (!result.ran)
        return;
    const AnalyteRule& rule = analyteRule(analyte);
    if (result.error.empty())
        record.setDouble(rule.q, result.boxes.q);
    else
        record.clear(rule.q);
    record.setDouble(rule.c, result.boxes.c);
    record.setDouble(rule.s, result.boxes.s);
    if (rule.lim)
        record.setDouble(*rule.lim, result.limit);
}

} // namespace csf
