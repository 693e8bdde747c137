// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a number as a person types it into a box, a grid cell or a setting: a comma or a point
// as the decimal separator whatever the locale, an optional sign and exponent, no group
// separators. Spinora3 and VEXA share it, so every place takes and refuses the same texts.
#pragma once

#include <string>
#include <string_view>

namespace typed {

enum class Reading {
    Empty,      // nothing but white space
    Number,     // a number
    NotANumber, // anything else, including texts with both separators or with group separators
    Ambiguous,  // "1.200" where the point groups thousands, "1,200" where the comma does
};

// What the user's locale writes between groups of thousands: a point (de_DE: "1.200"), a comma
// (en_US, en_GB and C: "1,200") or something else (a space, nothing).
enum class DigitGrouping { Other, Point, Comma };

// The grouping of a locale whose group separator is `separator` (QLocale::groupSeparator()).
DigitGrouping digitGroupingOf(std::string_view separator);

struct TypedNumber {
    Reading kind = Reading::Empty;
    // The value of a Number. A magnitude beyond a double reads as ±infinity (or 0 for a tiny one),
    // so the caller decides whether to hold it at the end of its range or refuse it.
    double value = 0;
    // For an Ambiguous text, how to write it unambiguously: "write 1200 or 1,2" where the point
    // groups, "write 1200 or 1.2" where the comma does.
    std::string hint;
};

// Reads `text` (surrounding white space ignored). A separator that is also the locale's group
// separator, followed by exactly three digits after a non-zero whole part and without exponent,
// is Ambiguous: "1.200" under DigitGrouping::Point, "1,200" under DigitGrouping::Comma. "0.500",
// "1.2345", "1234" and the other separator's "1,234" (or "1.234") read as numbers.
TypedNumber readTypedNumber(std::string_view text, DigitGrouping grouping);

} // namespace typed
