// SPDX-License-Identifier: GPL-3.0-or-later
// Upper normal values of the CSF cell count and lactate by the age at sampling, each with the
// published source it is taken from. Newborns and young infants have more cells and, in the
// first days of life, much more lactate than older children and adults.
#pragma once

#include <optional>
#include <string_view>

namespace csf {

// The patient's age as the norms read it: whole days from birth when the record holds both
// dates, else whole years as typed; neither for a record without an age.
struct NormAge {
    std::optional<int> days;
    double years = 0; // 0 without an age
    bool given() const { return days.has_value() || years > 0; }
};

struct AgeNorm {
    double upperNormal;      // cells/µl or mmol/l
    std::string_view group;  // "newborns up to 28 days", "adults" ...
    std::string_view source; // the publication the value is taken from
};

// The adult values apply without an age.
AgeNorm cellCountNorm(const NormAge& age);
AgeNorm lactateNorm(const NormAge& age);

// The lactate above which a bacterial or fungal cause is likely beyond the newborn period
// (mmol/l), and the age in days up to which the newborn lactate norms apply instead.
inline constexpr double kLactateBacterialAbove = 3.5;
inline constexpr int kLactateNewbornDaysMax = 10;
bool inLactateNewbornPeriod(const NormAge& age);

} // namespace csf
