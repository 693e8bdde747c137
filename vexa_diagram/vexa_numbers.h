// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers as a person types and reads them in a box: the decimal separator stands for the locale.
#pragma once

#include <string>
#include <string_view>

namespace vexa {

// The number in a box text: characters below code 33 are stripped at both ends; an optional sign,
// digits with at most one decimalSeparator and an optional exponent. Anything else gives 0.
double boxNumber(std::string_view text, char decimalSeparator);

// A number in the general format: up to 15 significant digits, no trailing zeros, exponent only
// for very small or very large values ("5,5", "0", "1E-6").
std::string generalNumber(double value, char decimalSeparator);

} // namespace vexa
