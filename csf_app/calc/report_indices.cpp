// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/calc/report_indices.h"

#include "csf_app/calc/albumin_check.h"
#include "csf_app/calc/antibodies.h"
#include "csf_app/calc/quotients.h"
#include "csf_app/calc/reference_curves.h"
#include "csf_app/calc/report_numbers.h"
#include "csf_app/calc/sampling_age.h"
#include "vexa_reference/vexa_reference_table.h"

#include <algorithm>

namespace csf {

namespace {

// The measles, rubella and varicella-zoster indices, the first three antibodies, make up the
// MRZ reaction.
constexpr std::size_t kMrzAntibodies = 3;
constexpr int kMrzPositiveCount = 2;
constexpr int kMrzTestedCount = 2;
// The smallest antibody index the index boxes hold; below it no index was computed.
constexpr double kLeastIndex = 0.01;

// The lumbar site factor, the only one the calculation uses.
constexpr double kLumbarFactor = 1.0;

// The record fields of a class and its curve in the CSF app's table (none for kappa, whose
// curve is in the table of the VEXA Sorelgram).
struct ClassFields {
    IgClass cls;
    IGX_art art;
    FieldName c, s, q;
};

constexpr std::array<ClassFields, 4> kClassFields{{
    {IgClass::IgG, IGX_art::I_IgG, "IGG_C", "IGG_S", "IGG_Q"},
    {IgClass::IgA, IGX_art::I_IgA, "IGA_C", "IGA_S", "IGA_Q"},
    {IgClass::IgM, IGX_art::i_IgM, "IGM_C", "IGM_S", "IGM_Q"},
    {IgClass::Kappa, IGX_art::I_None, "VEXA_C", "VEXA_S", "VEXA_Q"},
}};

// The upper reference limit of a class at the albumin quotient (> 0).
double upperLimit(const ClassFields& fields, double albQ) {
    if (fields.cls == IgClass::Kappa)
        return static_cast<double>(vexa::curveValue(vexa::i_arr[vexa::RowVexa][vexa::I_Lim], albQ));
    return static_cast<double>(Get_ALBQ(fields.art, IGX_Typ::I_Lim, albQ));
}

struct Synthesis {
    double fractionPercent, amountMgL;
};

// Fraction and amount of a class above its limit, with C and S present. The kappa serum value
// is in mg/l rather than g/l, so its amount is scaled by 1/1000 to reach mg/l as well.
Synthesis synthesis(const ClassFields& fields, double albQ, double q, double limit, double c, double s) {
    if (fields.cls == IgClass::Kappa) {
        const double amount = (q - limit) * s / 1000;
        return {amount / c * 100, amount};
    }
    double amount = 0;
    const double fraction = Calc_IF(fields.art, IGX_Typ::I_Lim, albQ, q, c, s, amount);
    return {fraction, amount};
}

ClassFinding classFinding(const Record& record, const ClassFields& fields, double albQ) {
    ClassFinding f;
    f.cls = fields.cls;
    f.quotient = record.asDouble(fields.q);
    f.measured = isPresent(f.quotient) && albQ > 0;
    if (!f.measured)
        return f;
    f.limit = upperLimit(fields, albQ);
    f.aboveLimit = f.quotient > f.limit;
    const double c = record.asDouble(fields.c);
    const double s = record.asDouble(fields.s);
    if (!f.aboveLimit) {
        f.fractionPercent = 0;
        f.amountMgL = 0;
    } else if (isPresent(c) && isPresent(s)) {
        const Synthesis made = synthesis(fields, albQ, f.quotient, f.limit, c, s);
        f.fractionPercent = made.fractionPercent;
        f.amountMgL = made.amountMgL;
    } else {
        f.fractionPercent = (1 - f.limit / f.quotient) * 100;
    }
    return f;
}

std::optional<double> ratioToAlbumin(const Record& record, FieldName field, double albQ) {
    const double q = record.asDouble(field);
    if (!isPresent(q) || !isPresent(albQ))
        return std::nullopt;
    return q / albQ;
}

bool ratioAbove(const Record& record, FieldName field, double albQ, double cutoff) {
    const double q = record.asDouble(field);
    return isPresent(q) && isPresent(albQ) && decimalRatioAbove(q, albQ, cutoff);
}

void mrz(const Record& record, ReportIndices& r) {
    for (std::size_t i = 0; i < kMrzAntibodies; ++i) {
        const AntibodyFields fields = AntibodyFields::of(i);
        r.mrzTestedCount += record.asDouble(fields.ai) >= kLeastIndex ? 1 : 0;
        r.mrzRaisedCount += record.asBoolean(fields.p) ? 1 : 0;
    }
    r.mrzTested = r.mrzTestedCount >= kMrzTestedCount;
    r.MRZ_REACTION = r.mrzTested && r.mrzRaisedCount >= kMrzPositiveCount;
}

bool anyIgmIndexRaised(const Record& record) {
    for (std::size_t i = 0; i < kAntibodies.size(); ++i)
        if (kAntibodies[i].igClass == "IgM" && record.asBoolean(AntibodyFields::of(i).p))
            return true;
    return false;
}

bool bloodCouldExplainIgm(const ReportIndices& r) {
    const auto lowFraction = [&](IgClass cls) {
        const ClassFinding& f = r.of(cls);
        return f.measured && f.fractionPercent && *f.fractionPercent < kBloodFractionMax;
    };
    const ClassFinding& igm = r.of(IgClass::IgM);
    const ClassFinding& iga = r.of(IgClass::IgA);
    return igm.aboveLimit && lowFraction(IgClass::IgG) && lowFraction(IgClass::IgA) &&
           igm.quotient - igm.limit <= iga.quotient && !r.igmAntibodyRaised;
}

} // namespace

std::string_view igClassName(IgClass cls) {
    static constexpr std::array<std::string_view, 4> names{"IgG", "IgA", "IgM", "kappa free light chains"};
    return names[static_cast<int>(cls)];
}

std::string_view barrierGradeName(BarrierGrade grade) {
    static constexpr std::array<std::string_view, 5> names{"not assessed", "normal", "mild", "moderate",
                                                           "severe"};
    return names[static_cast<int>(grade)];
}

BarrierGrade barrierGrade(double albQ, double ageLimit) {
    if (!isPresent(albQ))
        return BarrierGrade::NotAssessed;
    if (albQ <= ageLimit)
        return BarrierGrade::Normal;
    if (albQ <= kMildBarrierFactor * ageLimit)
        return BarrierGrade::Mild;
    if (albQ <= kModerateBarrierFactor * ageLimit)
        return BarrierGrade::Moderate;
    return BarrierGrade::Severe;
}

std::string_view mrzReactionText(const ReportIndices& indices) {
    if (!indices.mrzTested)
        return "not tested";
    return indices.MRZ_REACTION ? "positive" : "negative";
}

ReportIndices reportIndices(const Record& record, double kappaCutoff) {
    ReportIndices r;
    r.albQ = record.asDouble("ALB_Q");
    if (const auto atSampling = samplingAge(record)) {
        r.age = *atSampling;
        r.ageFromDates = true;
    } else {
        r.age = std::max(record.asInteger("AGE"), 0);
    }
    r.ageGiven = r.age > 0;
    r.albAgeLimit = altersfaktor(r.age, kLumbarFactor);
    r.BARRIER = barrierGrade(r.albQ, r.albAgeLimit);

    r.kappaCutoff = kappaCutoff;
    r.KAPPA_INDEX = ratioToAlbumin(record, "VEXA_Q", r.albQ);
    r.kappaIndexRaised = ratioAbove(record, "VEXA_Q", r.albQ, kappaCutoff);
    r.IGG_INDEX = ratioToAlbumin(record, "IGG_Q", r.albQ);
    r.iggIndexRaised = ratioAbove(record, "IGG_Q", r.albQ, kIggIndexCutoff);

    for (std::size_t i = 0; i < kClassFields.size(); ++i)
        r.classes[i] = classFinding(record, kClassFields[i], isPresent(r.albQ) ? r.albQ : 0);

    mrz(record, r);
    r.igmAntibodyRaised = anyIgmIndexRaised(record);
    r.bloodSuspected = bloodCouldExplainIgm(r);
    return r;
}

} // namespace csf
