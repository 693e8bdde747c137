// SPDX-License-Identifier: GPL-3.0-or-later
// The indices and findings of a CSF report, derived from a recalculated record: the kappa
// and IgG indices, the intrathecal fraction and local amount of each class, the barrier
// grade and the MRZ reaction.
#pragma once

#include "csf_app/calc/record.h"

#include <array>
#include <optional>
#include <string_view>

namespace csf {

// Cut-off above which the kappa free light chain index counts as raised. The laboratory may
// set its own (published methods use about 5 to 6.6).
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
};

struct ReportIndices {
    double albQ = 0;
    double albAgeLimit = 0; // age limit of the albumin quotient (adult value without an age)
    bool ageGiven = false;
    // The age in years the age limit is taken at: the age at sampling (with fractions) when the
    // record holds the dates of birth and of sampling, else the typed AGE; 0 without either.
    double age = 0;
    bool ageFromDates = false;
    BarrierGrade BARRIER = BarrierGrade::NotAssessed;

    std::optional<double> KAPPA_INDEX; // VEXA_Q / ALB_Q
    double kappaCutoff = kDefaultKappaCutoff;
    bool kappaIndexRaised = false;
    std::optional<double> IGG_INDEX; // IGG_Q / ALB_Q
    bool iggIndexRaised = false;

    std::array<ClassFinding, 4> classes; // IgG, IgA, IgM, kappa
    const ClassFinding& of(IgClass cls) const { return classes[static_cast<int>(cls)]; }

    // The MRZ reaction is tested when at least two of the measles, rubella and VZV indices were
    // computed; it is positive when at least two are classed raised (p).
    bool mrzTested = false;
    bool MRZ_REACTION = false; // false when not tested
    int mrzRaisedCount = 0;
    int mrzTestedCount = 0;

    // An antibody index of the IgM class classed raised (p).
    bool igmAntibodyRaised = false;
    // Blood in the CSF could explain the IgM finding: QIgM is above its limit, the IgG and IgA
    // fractions stay under 10 %, the IgM excess (QIgM − limit) is at most QIgA (blood adds the
    // same amount to every quotient) and no IgM antibody index is raised (blood pushes indices
    // towards 1).
    bool bloodSuspected = false;
};

// "positive", "negative" or "not tested".
std::string_view mrzReactionText(const ReportIndices& indices);

// The IgG and IgA fraction below which a raised QIgM points at blood in the sample.
inline constexpr double kBloodFractionMax = 10;

// The barrier grade of an albumin quotient at an age limit: normal up to the limit, then mild
// up to 1.5 times, moderate up to 3 times the limit, severe above; not assessed without a
// quotient.
BarrierGrade barrierGrade(double albQ, double ageLimit);

// The findings of a record whose quotients, limits and antibody indices are recalculated. The
// indices are compared with their cut-offs in decimal, as the quotients and the cut-off are
// written: an index of exactly the cut-off is not raised.
ReportIndices reportIndices(const Record& record, double kappaCutoff = kDefaultKappaCutoff);

} // namespace csf
