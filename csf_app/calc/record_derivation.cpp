// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/calc/record_derivation.h"

#include "csf_app/calc/age_statement.h"
#include "csf_app/calc/interpretation.h"
#include "csf_app/calc/number_boxes.h"
#include "csf_app/calc/quotients.h"
#include "csf_app/calc/recalculation.h"
#include "csf_app/calc/report_numbers.h"
#include "csf_app/calc/sampling_age.h"

#include <charconv>

namespace csf {
namespace {

double parsed(const std::string& text) {
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

// The value as its box shows it: held within the box's range and rounded to its decimals,
// so a diagram plots what the user reads; 0 for an empty field.
double shown(const Record& r, FieldName field, const BoxRange& box) {
    if (r.isEmpty(field))
        return 0;
    return parsed(fixedText(box.hold(r.asDouble(field)), box.decimals));
}

IgxInputs igxInputs(const Record& r, std::optional<double> samplingAge) {
    IgxInputs in;
    in.albQ = shown(r, "ALB_Q", kQuotientBox);
    in.iggQ = shown(r, "IGG_Q", kQuotientBox);
    in.igaQ = shown(r, "IGA_Q", kQuotientBox);
    in.igmQ = shown(r, "IGM_Q", kQuotientBox);
    // The age at sampling to the microyear, as the diagram's age line is written.
    in.age = samplingAge ? parsed(fixedText(*samplingAge, 6)) : shown(r, "AGE", kAgeBox);
    return in;
}

} // namespace

RecordDerivation deriveRecord(const Record& record, double kappaCutoff) {
    RecordDerivation d;
    d.record = record;
    try {
        recalc_Datensatz(d.record, true);
    } catch (const CalcError& e) {
        d.record = record;
        d.calcError = e.what();
    }
    d.samplingAge = samplingAge(d.record);
    d.ageStatement = ageStatement(d.record);
    d.albQAboveAgeLimit = albQAboveAgeLimit(d.record);
    d.indices = reportIndices(d.record, kappaCutoff);
    d.interpretation = INTERPRETATION(d.record, d.indices);
    d.igx = igxInputs(d.record, d.samplingAge);
    d.vexa = {shown(d.record, "VEXA_Q", kVexaQuotientBox), d.igx.albQ};
    return d;
}

} // namespace csf
