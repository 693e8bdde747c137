// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/calc/age_norms.h"

namespace csf {

namespace {

constexpr std::string_view kInfantCellsSource = "Pediatrics 2018;141(3):e20173405";
constexpr std::string_view kAdultCellsSource =
    "S1 guideline, Neurol Res Pract 2020, doi:10.1186/s42466-020-0051-z";
// The newborn and child values are the reference ranges of the enzymatic method; the 1983 study
// shows the newborn values falling to those of older children after the first ten days.
constexpr std::string_view kChildLactateSource =
    "reference ranges of the enzymatic method; Am J Dis Child 1983;137:48–50";
constexpr std::string_view kAdultLactateSource = "Ann Clin Biochem 2016;53:164–167";

constexpr int kNewbornCellDaysMax = 28;
constexpr int kYoungInfantCellDaysMax = 60;
constexpr int kFirstDaysMax = 2;
constexpr double kAdultYears = 18;
constexpr double kDaysPerYear = 365.2425;

// The age in years, from the days when there are dates.
double yearsOf(const NormAge& age) {
    return age.days ? *age.days / kDaysPerYear : age.years;
}

} // namespace

AgeNorm cellCountNorm(const NormAge& age) {
    if (age.days && *age.days <= kNewbornCellDaysMax)
        return {15, "infants up to 28 days", kInfantCellsSource};
    if (age.days && *age.days <= kYoungInfantCellDaysMax)
        return {9, "infants of 29 to 60 days", kInfantCellsSource};
    return {4, age.given() && yearsOf(age) < kAdultYears ? "children beyond 60 days" : "adults",
            kAdultCellsSource};
}

bool inLactateNewbornPeriod(const NormAge& age) {
    return age.days && *age.days <= kLactateNewbornDaysMax;
}

AgeNorm lactateNorm(const NormAge& age) {
    if (age.days && *age.days <= kFirstDaysMax)
        return {6.7, "newborns in the first two days", kChildLactateSource};
    if (inLactateNewbornPeriod(age))
        return {4.4, "newborns of 3 to 10 days", kChildLactateSource};
    if (age.given() && yearsOf(age) < kAdultYears)
        return {2.8, "children beyond 10 days", kChildLactateSource};
    return {2.2, "adults", kAdultLactateSource};
}

} // namespace csf
