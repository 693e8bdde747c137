// SPDX-License-Identifier: GPL-3.0-or-later
// Locale-free text rules of the cohort table: blanks, character cuts and the
// point-decimal reading and writing of numbers.
#pragma once

#include "typed_number/typed_number.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cohort {

// `text` without the blanks (space, tab, CR, LF) around it.
std::string_view trimBlanks(std::string_view text);

// The first `count` characters of UTF-8 text (a character is a code point; broken bytes count as one).
std::string utf8Prefix(std::string_view text, std::size_t count);

// A number written with a point as decimal separator, optional sign and exponent, blanks around it
// allowed; nothing when the text is not such a finite number ("0,8", "n.d.", "<1", "inf").
std::optional<double> parsePointNumber(std::string_view text);

// The largest magnitude a number cell of the grid takes, as the largest number box of the CSF app:
// every quotient and derived value of a row of such numbers stays finite.
inline constexpr double kLargestTypedNumber = 1e6;

// A number as a person types it into the grid (typed::readTypedNumber): a point or a comma as the
// decimal separator, whatever the locale ("0.5" and "0,5"); nothing for other text, for a text with
// both or with group separators ("1.234,5", "n.d."), for "1.234" where `grouping` is Point and "1,234"
// where it is Comma (1234 or 1.234?), and for a magnitude beyond kLargestTypedNumber.
std::optional<double> parseTypedNumber(std::string_view text, typed::DigitGrouping grouping);

// "is beyond the largest number a cell takes (1000000)": why a number beyond kLargestTypedNumber is refused.
std::string beyondLargestNumberText();

// Why parseTypedNumber refuses `text`, as a sentence part: "\"1.234\" is ambiguous: write 1234 or
// 1,234"; empty when it is taken.
std::string typedNumberRefusal(std::string_view text, typed::DigitGrouping grouping);

// A whole number with optional sign, blanks around it allowed; nothing otherwise ("3.5", "x").
std::optional<std::int64_t> parseWholeNumber(std::string_view text);

// A truth value as a spreadsheet or a person writes it: 1/0, true/false, wahr/falsch, yes/no, ja/nein,
// x (any letter case, blanks around it allowed); nothing for other text, the empty one included.
std::optional<bool> readTruthValue(std::string_view text);

// The shortest point-decimal text that reads back to the same double ("3.1", "67.2", "300").
std::string formatShortest(double value);

// The value written with `decimals` places and read back: how derived values are stored.
double roundToDecimals(double value, int decimals);

} // namespace cohort
