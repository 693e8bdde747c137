// SPDX-License-Identifier: GPL-3.0-or-later
// The indices and findings of a CSF report, derived from a recalculated record: the kappa
// and IgG indices, the intrathecal fraction and local amount of each class, the barrier
// grade and the MRZ reaction.
#pragma once

#include "csf_app/calc/age_norms.h"
#include "csf_app/calc/record.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace csf {

// Cut-off above which the kappa free light chain index counts as raised. The laboratory may set
// its own: published cut-offs depend on the method and range from about 4 to above 12.
inline constexpr double kDefaultKappaCutoff = 6.1;
inline constexpr double kIggIndexCutoff = 0.7;
// Upper albumin quotients of the mild and moderate barrier grades, as multiples of the age
// limit: the same grading holds for a newborn (limit 28 × 10⁻³) and an adult (about 7).
inline constexpr double kMildBarrierFactor = 1.5;
inline constexpr double kModerateBarrierFactor = 3;

// The classes judged against a hyperbolic limit curve.
enum class IgClass { IgG, IgA, IgM, Kappa };
std::string_view igClassName(IgClass cls); // "IgG", "IgA", "IgM", "kappa free light chains"

enum class BarrierGrade { NotAssessed, Normal, Mild, Moderate, Severe };
enum class MrzReaction { NotTested, Negative, NotConclusive, Positive };
std::string_view barrierGradeName(BarrierGrade grade); // "not assessed", "normal", "mild" ...

// One class against its upper limit at the patient's albumin quotient.
struct ClassFinding {
    IgClass cls = IgClass::IgG;
    bool measured = false;   // a quotient and an albumin quotient are present
    double quotient = 0;     // × 10⁻³
    double limit = 0;        // upper reference limit at the albumin quotient, × 10⁻³
    bool aboveLimit = false; // quotient above the limit
    // Fraction made inside the CNS in % and the local amount in mg/l; 0 when the class is not
    // above its limit. Above the limit the fraction is (1 − limit/quotient) × 100, which needs
    // the quotient only; the amount needs the serum value (std::nullopt without it).
    std::optional<double> fractionPercent;
    std::optional<double> amountMgL;
    // With an erythrocyte count: the share of the quotient the blood brings (%), and the
    // fraction left above the limit once that share is taken off the class and the albumin
    // quotient (0 when the blood explains the whole excess).
    std::optional<double> bloodSharePercent;
    std::optional<double> fractionWithoutBlood;
};

struct ReportIndices {
    double albQ = 0;
    double albAgeLimit = 0; // age limit of the albumin quotient (adult value without an age)
    bool ageGiven = false;
    // The age in years the age limit is taken at: the age at sampling (with fractions) when the
    // record holds the dates of birth and of sampling, else the typed AGE; 0 without either.
    double age = 0;
    bool ageFromDates = false;
    NormAge normAge; // the age the cell and lactate norms are read at
    BarrierGrade BARRIER = BarrierGrade::NotAssessed;

    std::optional<double> KAPPA_INDEX; // VEXA_Q / ALB_Q
    double kappaCutoff = kDefaultKappaCutoff;
    bool kappaIndexRaised = false;
    std::optional<double> IGG_INDEX; // IGG_Q / ALB_Q
    // Above the albumin age limit the normal IgG quotient rises faster than QAlb, so the index
    // says nothing there: the hyperbolic limit curve decides and the index is not called raised.
    bool iggIndexCurveDecides = false;
    bool iggIndexRaised = false; // false where the curve decides

    std::array<ClassFinding, 4> classes; // IgG, IgA, IgM, kappa
    const ClassFinding& of(IgClass cls) const { return classes[static_cast<int>(cls)]; }

    // The measles, rubella and VZV indices: positive when at least two are classed raised (p),
    // negative only when the raised and the untested together cannot reach two, otherwise not
    // conclusive; not tested when none was computed. An index is computed when its field holds
    // a value above 0, however small.
    MrzReaction mrz = MrzReaction::NotTested;
    bool MRZ_REACTION = false; // positive
    int mrzRaisedCount = 0;
    int mrzTestedCount = 0;
    std::array<bool, 3> mrzComputed{}; // measles, rubella, VZV

    // An antibody index of the IgM class classed raised (p).
    bool igmAntibodyRaised = false;
    // Blood in the CSF could produce the pattern: some Ig class lies above its limit, and
    // taking one and the same blood-derived amount off every quotient (admixed serum raises
    // each CSF/serum quotient by the same amount, which lifts IgM most relative to its limit)
    // puts the albumin, IgG, IgA and IgM quotients back between their lower and upper
    // reference limits. An IgM-class antibody index is then raised by the blood as well, since
    // it is formed against the IgM limit. With an erythrocyte count: the blood of that count
    // explains the whole excess of some class over its limit.
    bool bloodSuspected = false;
    // The smallest and largest blood-derived quotient amount (× 10⁻³) that explain the
    // pattern, when bloodSuspected; it needs IgG, IgA and IgM quotients.
    double bloodAmountMin = 0, bloodAmountMax = 0;
    // The erythrocyte count of the CSF (ERY_C, per µl) when it was counted, and the amount
    // (× 10⁻³) its blood adds to every quotient.
    std::optional<int> erythrocytes;
    double bloodAmountFromCount = 0;
};

// Blood as assumed for the blood-derived amount: 5 million erythrocytes per µl and a
// haematocrit of 45 %, within the adult reference ranges. One µl of blood per ml of CSF
// (5000 erythrocytes/µl) then brings 0.55 µl of serum and raises every quotient by
// 0.55 × 10⁻³.
inline constexpr double kBloodErythrocytesPerUl = 5e6;
inline constexpr double kBloodHaematocrit = 0.45;
// The CSF erythrocytes per µl that bring a blood-derived amount of `quotientAmount` × 10⁻³, and
// the amount that `erythrocytes` per µl bring.
inline double erythrocytesForQuotientAmount(double quotientAmount) {
    return quotientAmount / 1000 / (1 - kBloodHaematocrit) * kBloodErythrocytesPerUl;
}
inline double quotientAmountForErythrocytes(double erythrocytes) {
    return erythrocytes / kBloodErythrocytesPerUl * (1 - kBloodHaematocrit) * 1000;
}

// "positive", "negative", "not conclusive (VZV not tested)" or "not tested".
std::string mrzReactionText(const ReportIndices& indices);

// "raised", "not raised" or "the curve decides" for the IgG index.
std::string_view iggIndexVerdict(const ReportIndices& indices);

// The barrier grade of an albumin quotient at an age limit: normal up to the limit, then mild
// up to 1.5 times, moderate up to 3 times the limit, severe above; not assessed without a
// quotient. Compared in decimal, as the quotient and the limit are written.
BarrierGrade barrierGrade(double albQ, double ageLimit);
// The same at an age in years (0 without one), the limit taken as its formula writes it:
// 13.8 at 78 years is exactly 1.5 times the limit (78 + 60) / 15 = 9.2, still mild.
BarrierGrade barrierGradeAtAge(double albQ, double age);

// The findings of a record whose quotients, limits and antibody indices are recalculated. The
// indices are compared with their cut-offs in decimal, as the quotients and the cut-off are
// written: an index of exactly the cut-off is not raised.
ReportIndices reportIndices(const Record& record, double kappaCutoff = kDefaultKappaCutoff);

} // namespace csf
