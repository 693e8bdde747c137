// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers as the report writes them: a point as decimal separator whatever the locale.
#pragma once

#include <string>

namespace csf {

// The value with a fixed number of decimals ("4.8", "126.04"); "-0.0" is written "0.0".
std::string fixedText(double value, int decimals);
// A locally synthesised amount in mg/l: two decimals below 1, one above.
std::string amountText(double mgPerL);
// The shortest decimal that reads back as the value: a cut-off as it was typed ("4.25", "6.1").
std::string shortestText(double value);

// Whether numerator / denominator lies above the cut-off, each taken as the shortest decimal
// that reads back as it: a quotient of 2.1 over 3.0 is exactly 0.7, not above a cut-off of 0.7.
// The denominator must be above zero.
bool decimalRatioAbove(double numerator, double denominator, double cutoff);

// Whether (a × b × c) / (d × e) lies above the cut-off, each number taken as the shortest decimal
// that reads back as it; d and e must be above zero.
bool decimalProductRatioAbove(double a, double b, double c, double d, double e, double cutoff);

// Whether value lies above factor × (addend + term) / divisor, each number taken as the shortest
// decimal that reads back as it: an albumin quotient of 13.8 is exactly 1.5 times the age limit
// (78 + 60) / 15 of a 78-year-old. The divisor must be above zero.
bool decimalAboveScaledSum(double value, double factor, double addend, double term, double divisor);

// The value with `decimals` decimals, or with more (up to four) when it would otherwise read as
// lying on the wrong side of the threshold: 0.7045 above 0.7 is "0.705", not "0.70", and 4.25
// not above 4.25 is "4.25", not "4.3".
std::string sideOfThresholdText(double value, int decimals, double threshold, bool above);

} // namespace csf
