// The indices and findings of a CSF report, derived from a recalculated record: the kappa
// and IgG indices, the intrathecal fraction and local amount of each class, the barrier
// grade and the MRZ reaction.
#pragma once

#include "record.h"

#include <array>
#include <optional>
#include <string_view>

namespace csf {

// Cut-off above which the kappa free light chain index counts as raised. The laboratory may
// set its own (published methods use about 5 to 6.6).
inline constexpr double kDefaultKappaCutoff = 6.1;
inline constexpr double kIggIndexCutoff = 0.7;
// Upper albumin quotients of the mild and moderate barrier grades (× 10⁻³).
inline constexpr double kMildBarrierMax = 10;
inline constexpr double kModerateBarrierMax = 20;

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
    // above its limit. Without CSF and serum values no amount can be given (std::nullopt).
    std::optional<double> fractionPercent;
    std::optional<double> amountMgL;
};

struct ReportIndices {
    double albQ = 0;
    double albAgeLimit = 0; // age limit of the albumin quotient (adult value without an age)
    bool ageGiven = false;
    BarrierGrade BARRIER = BarrierGrade::NotAssessed;

    std::optional<double> KAPPA_INDEX; // VEXA_Q / ALB_Q
    double kappaCutoff = kDefaultKappaCutoff;
    bool kappaIndexRaised = false;
    std::optional<double> IGG_INDEX; // IGG_Q / ALB_Q
    bool iggIndexRaised = false;

    std::array<ClassFinding, 4> classes; // IgG, IgA, IgM, kappa
    const ClassFinding& of(IgClass cls) const { return classes[static_cast<int>(cls)]; }

    bool MRZ_REACTION = false; // at least two of measles, rubella and VZV classed p
    int mrzRaisedCount = 0;

    // QIgM above its limit while the IgG and IgA fractions stay under 10 %: blood in the CSF
    // rather than IgM made locally is the likelier reading.
    bool bloodSuspected = false;
};

// The IgG and IgA fraction below which a raised QIgM points at blood in the sample.
inline constexpr double kBloodFractionMax = 10;

// The barrier grade of an albumin quotient at an age limit: normal up to the limit, then mild
// up to 10, moderate up to 20, severe above; not assessed without a quotient.
BarrierGrade barrierGrade(double albQ, double ageLimit);

// The findings of a record whose quotients, limits and antibody indices are recalculated.
ReportIndices reportIndices(const Record& record, double kappaCutoff = kDefaultKappaCutoff);

} // namespace csf
