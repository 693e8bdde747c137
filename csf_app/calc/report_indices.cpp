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
#include <functional>
#include <vector>

namespace csf {

namespace {

// The measles, rubella and varicella-zoster indices, the first three antibodies, make up the
// MRZ reaction.
constexpr std::size_t kMrzAntibodies = 3;
constexpr int kMrzPositiveCount = 2;
constexpr std::array<std::string_view, 3> kMrzNames{"measles", "rubella", "VZV"};
// The least native albumin quotient (× 10⁻³) a blood-derived amount may leave behind.
constexpr double kLeastNativeAlbQ = 1;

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

// The kappa index from the four concentrations where they are present, so that it is not formed
// from quotients rounded to one decimal; else from the two quotients.
void kappaIndex(const Record& record, ReportIndices& r) {
    const double vc = record.asDouble("VEXA_C"), vs = record.asDouble("VEXA_S");
    const double ac = record.asDouble("ALB_C"), as = record.asDouble("ALB_S");
    if (isPresent(record.asDouble("VEXA_Q")) && isPresent(r.albQ) && isPresent(vc) && isPresent(vs) &&
        isPresent(ac) && isPresent(as)) {
        r.KAPPA_INDEX = 1000 * vc / vs / (ac / as);
        r.kappaIndexRaised = decimalProductRatioAbove(1000, vc, as, vs, ac, r.kappaCutoff);
        return;
    }
    r.KAPPA_INDEX = ratioToAlbumin(record, "VEXA_Q", r.albQ);
    r.kappaIndexRaised = ratioAbove(record, "VEXA_Q", r.albQ, r.kappaCutoff);
}

void mrz(const Record& record, ReportIndices& r) {
    for (std::size_t i = 0; i < kMrzAntibodies; ++i) {
        const AntibodyFields fields = AntibodyFields::of(i);
        r.mrzComputed[i] = record.asDouble(fields.ai) > 0;
        r.mrzTestedCount += r.mrzComputed[i] ? 1 : 0;
        r.mrzRaisedCount += record.asBoolean(fields.p) ? 1 : 0;
    }
    const int untested = static_cast<int>(kMrzAntibodies) - r.mrzTestedCount;
    if (r.mrzTestedCount == 0)
        r.mrz = MrzReaction::NotTested;
    else if (r.mrzRaisedCount >= kMrzPositiveCount)
        r.mrz = MrzReaction::Positive;
    else if (r.mrzRaisedCount + untested < kMrzPositiveCount)
        r.mrz = MrzReaction::Negative;
    else
        r.mrz = MrzReaction::NotConclusive;
    r.MRZ_REACTION = r.mrz == MrzReaction::Positive;
}

bool anyIgmIndexRaised(const Record& record) {
    for (std::size_t i = 0; i < kAntibodies.size(); ++i)
        if (kAntibodies[i].igClass == "IgM" && record.asBoolean(AntibodyFields::of(i).p))
            return true;
    return false;
}

// The least amount in [low, high] for which `holds` is true, `holds` being false below some
// amount and true from it on; high when it holds nowhere before.
double firstAmount(const std::function<bool(double)>& holds, double low, double high) {
    if (holds(low))
        return low;
    for (int step = 0; step < 60; ++step) {
        const double mid = (low + high) / 2;
        (holds(mid) ? high : low) = mid;
    }
    return high;
}

// Blood adds the same amount d to the albumin and every Ig quotient. The pattern is one blood
// can produce when some d leaves every native quotient between its lower and upper reference
// limit at the native QAlb. Each limit curve rises more slowly than 1 along QAlb, so a quotient
// falls under its upper limit from some d on and under its lower limit from a larger d on: the
// admissible amounts of each class are an interval, and the pattern fits blood when the
// intervals of all classes meet.
// Without all three Ig quotients blood can be neither recognised nor excluded.
void bloodPattern(ReportIndices& r) {
    bool anyAbove = false, allMeasured = true;
    for (std::size_t i = 0; i < 3; ++i) {
        anyAbove = anyAbove || r.classes[i].aboveLimit;
        allMeasured = allMeasured && r.classes[i].measured;
    }
    const double a = r.albQ;
    if (!anyAbove || !allMeasured || !(a > kLeastNativeAlbQ))
        return;
    const double most = a - kLeastNativeAlbQ;
    double from = 0, to = most;
    for (std::size_t i = 0; i < 3; ++i) {
        const ClassFinding& f = r.classes[i];
        const IGX_art art = kClassFields[i].art;
        const double q = f.quotient;
        const auto underUpper = [&](double d) {
            return q - d <= static_cast<double>(Get_ALBQ(art, IGX_Typ::I_Lim, a - d));
        };
        const auto underLower = [&](double d) {
            return q - d < static_cast<double>(Get_ALBQ(art, IGX_Typ::I_Low, a - d));
        };
        const double fits = firstAmount(underUpper, 0, most);
        if (!underUpper(fits))
            return;
        from = std::max(from, fits);
        to = std::min(to, firstAmount(underLower, 0, most));
    }
    if (from > to)
        return;
    r.bloodSuspected = true;
    r.bloodAmountMin = from;
    r.bloodAmountMax = to;
}

// The blood-derived share of each Ig class from the counted erythrocytes: the amount their
// serum adds to every quotient, taken off the class and the albumin quotient.
void bloodFromCount(const Record& record, ReportIndices& r) {
    if (record.isEmpty(kErythrocyteField) || record.asInteger(kErythrocyteField) < 0)
        return;
    r.erythrocytes = record.asInteger(kErythrocyteField);
    const double d = quotientAmountForErythrocytes(*r.erythrocytes);
    r.bloodAmountFromCount = d;
    for (std::size_t i = 0; i < 3; ++i) {
        ClassFinding& f = r.classes[i];
        if (!f.measured)
            continue;
        f.bloodSharePercent = std::min(100.0, d / f.quotient * 100);
        const double nativeAlb = r.albQ - d, nativeQ = f.quotient - d;
        if (!f.aboveLimit || nativeAlb <= 0 || nativeQ <= 0) {
            f.fractionWithoutBlood = 0;
            continue;
        }
        const double limit = static_cast<double>(Get_ALBQ(kClassFields[i].art, IGX_Typ::I_Lim, nativeAlb));
        f.fractionWithoutBlood = nativeQ > limit ? (1 - limit / nativeQ) * 100 : 0;
    }
    // With a count, blood is suspected where it explains a class's whole excess over its limit.
    r.bloodSuspected = false;
    for (std::size_t i = 0; i < 3; ++i)
        r.bloodSuspected =
            r.bloodSuspected || (r.classes[i].aboveLimit && *r.classes[i].fractionWithoutBlood == 0);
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

namespace {

// The grade from the test "albQ lies above factor times the limit".
BarrierGrade gradeOf(double albQ, const std::function<bool(double factor)>& above) {
    if (!isPresent(albQ))
        return BarrierGrade::NotAssessed;
    if (!above(1))
        return BarrierGrade::Normal;
    if (!above(kMildBarrierFactor))
        return BarrierGrade::Mild;
    if (!above(kModerateBarrierFactor))
        return BarrierGrade::Moderate;
    return BarrierGrade::Severe;
}

} // namespace

BarrierGrade barrierGrade(double albQ, double ageLimit) {
    return gradeOf(albQ, [&](double f) { return decimalAboveScaledSum(albQ, f, ageLimit, 0, 1); });
}

BarrierGrade barrierGradeAtAge(double albQ, double age) {
    const AgeLimitForm form = albuminAgeLimitForm(age);
    if (!form.linear)
        return barrierGrade(albQ, form.bandLimit);
    // age / 15 + 4 = (age + 60) / 15
    return gradeOf(albQ, [&](double f) { return decimalAboveScaledSum(albQ, f, age, 60, 15); });
}

std::string mrzReactionText(const ReportIndices& indices) {
    switch (indices.mrz) {
    case MrzReaction::NotTested:
        return "not tested";
    case MrzReaction::Negative:
        return "negative";
    case MrzReaction::Positive:
        return "positive";
    case MrzReaction::NotConclusive:
        break;
    }
    std::string names;
    for (std::size_t i = 0; i < kMrzAntibodies; ++i)
        if (!indices.mrzComputed[i])
            names += (names.empty() ? "" : " and ") + std::string(kMrzNames[i]);
    return "not conclusive (" + names + " not tested)";
}

std::string_view iggIndexVerdict(const ReportIndices& indices) {
    if (indices.iggIndexCurveDecides)
        return "the curve decides";
    return indices.iggIndexRaised ? "raised" : "not raised";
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
    r.normAge.days = samplingAgeDays(record);
    r.normAge.years = r.age;
    r.albAgeLimit = altersfaktor(r.age, kLumbarFactor);
    r.BARRIER = barrierGradeAtAge(r.albQ, r.age);

    r.kappaCutoff = kappaCutoff;
    kappaIndex(record, r);
    r.IGG_INDEX = ratioToAlbumin(record, "IGG_Q", r.albQ);
    r.iggIndexCurveDecides = r.IGG_INDEX && r.BARRIER != BarrierGrade::Normal;
    r.iggIndexRaised = !r.iggIndexCurveDecides && ratioAbove(record, "IGG_Q", r.albQ, kIggIndexCutoff);

    for (std::size_t i = 0; i < kClassFields.size(); ++i)
        r.classes[i] = classFinding(record, kClassFields[i], isPresent(r.albQ) ? r.albQ : 0);

    mrz(record, r);
    r.igmAntibodyRaised = anyIgmIndexRaised(record);
    bloodPattern(r);
    bloodFromCount(record, r);
    return r;
}

} // namespace csf
