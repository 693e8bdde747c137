#include "report_indices.h"

#include "albumin_check.h"
#include "quotients.h"
#include "reference_curves.h"
#include "vexa_reference_table.h"

namespace csf {

namespace {

// The raised marks of the measles, rubella and varicella-zoster indices, which make up the MRZ
// reaction.
constexpr std::array<FieldName, 3> kMrzRaised{"MEASLES_p", "RUBELLA_p", "VZV_p"};
constexpr int kMrzPositiveCount = 2;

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
        return static_cast<double>(vexa::Curve_Value(vexa::i_arr[vexa::Row_VEXA][vexa::I_Lim], albQ));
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
    }
    return f;
}

std::optional<double> ratioToAlbumin(const Record& record, FieldName field, double albQ) {
    const double q = record.asDouble(field);
    if (!isPresent(q) || !isPresent(albQ))
        return std::nullopt;
    return q / albQ;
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
    if (albQ <= kMildBarrierMax)
        return BarrierGrade::Mild;
    if (albQ <= kModerateBarrierMax)
        return BarrierGrade::Moderate;
    return BarrierGrade::Severe;
}

ReportIndices reportIndices(const Record& record, double kappaCutoff) {
    ReportIndices r;
    r.albQ = record.asDouble("ALB_Q");
    const int age = record.asInteger("AGE");
    r.ageGiven = age > 0;
    r.albAgeLimit = altersfaktor(age, kLumbarFactor);
    r.BARRIER = barrierGrade(r.albQ, r.albAgeLimit);

    r.kappaCutoff = kappaCutoff;
    r.KAPPA_INDEX = ratioToAlbumin(record, "VEXA_Q", r.albQ);
    r.kappaIndexRaised = r.KAPPA_INDEX && *r.KAPPA_INDEX > kappaCutoff;
    r.IGG_INDEX = ratioToAlbumin(record, "IGG_Q", r.albQ);
    r.iggIndexRaised = r.IGG_INDEX && *r.IGG_INDEX > kIggIndexCutoff;

    for (std::size_t i = 0; i < kClassFields.size(); ++i)
        r.classes[i] = classFinding(record, kClassFields[i], isPresent(r.albQ) ? r.albQ : 0);

    for (FieldName raised : kMrzRaised)
        r.mrzRaisedCount += record.asBoolean(raised) ? 1 : 0;
    r.MRZ_REACTION = r.mrzRaisedCount >= kMrzPositiveCount;

    const auto lowFraction = [&](IgClass cls) {
        const ClassFinding& f = r.of(cls);
        return f.measured && f.fractionPercent && *f.fractionPercent < kBloodFractionMax;
    };
    r.bloodSuspected =
        r.of(IgClass::IgM).aboveLimit && lowFraction(IgClass::IgG) && lowFraction(IgClass::IgA);
    return r;
}

} // namespace csf
