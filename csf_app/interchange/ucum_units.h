// SPDX-License-Identifier: GPL-3.0-or-later
// Converting a result from the UCUM unit the laboratory sends into the unit of its record field.
// Only conversions by a power of ten are made: a unit of another kind (a molar unit for a mass
// concentration, a mass unit for lactate) needs a molar mass and is refused.
#pragma once

#include "csf_app/interchange/result_codes.h"

#include <string>
#include <string_view>
#include <variant>

namespace interchange {

// The value in the field's unit, or the reason it cannot be converted.
std::variant<double, std::string> toFieldUnit(double value, std::string_view unit, const TypedField& field);

} // namespace interchange
