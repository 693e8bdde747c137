// SPDX-License-Identifier: GPL-3.0-or-later
// Ranges of the number boxes of the entry and antibody pages, and how a box reads what the
// user typed. A box holds its value within its range, so a rule that puts a value into a box
// stores the held value.
#pragma once

#include "typed_number/typed_number.h"

#include <cmath>
#include <string>
#include <string_view>

namespace csf {

struct BoxRange {
    double min;
    double max;
    int decimals; // shown decimals

    double hold(double v) const {
        if (std::isnan(v) || v < min)
            return min;
        return v > max ? max : v;
    }
};

inline constexpr BoxRange kConcentrationBox{0, 100000, 2}; // the C and S boxes
inline constexpr BoxRange kQuotientBox{0, 200000, 1};      // Alb_Q, IgG_Q, IgA_Q, IgM_Q
inline constexpr BoxRange kVexaQuotientBox{0, 1000000, 1}; // VEXA_Q
inline constexpr BoxRange kLactatBox{0, 100000, 1};
inline constexpr BoxRange kErythrocyteBox{0, 10000000, 0}; // a haemorrhage brings 10⁵ and more
inline constexpr BoxRange kCountBox{0, 100000, 0};         // TotalProtein, ZellZahl
inline constexpr BoxRange kAgeBox{0, 120, 0};              // Alter, whole years
inline constexpr BoxRange kClassValueBox{0, 4000, 2};      // class quotients and limits on the antibody page
inline constexpr BoxRange kQSpecBox{0, 100, 1};
inline constexpr BoxRange kAiBox{0, 100, 2};

// What a typed text gives in a box.
enum class BoxText {
    Empty,      // nothing but white space: the box becomes empty
    Number,     // a number, held within the range
    NotANumber, // refused: the box keeps its value
    NotWhole,   // refused by a box of whole numbers
    Ambiguous,  // refused: "1.200" where the point also groups thousands
};
// Where a number typed outside the range was held.
enum class Held { No, AtLowerEnd, AtUpperEnd };

struct BoxReading {
    BoxText kind = BoxText::Empty;
    double value = 0; // the held value of a Number
    Held held = Held::No;
    std::string hint; // how to write an Ambiguous text unambiguously ("write 1200 or 1,2")
};

// Reads a typed text as typed::readTypedNumber does (a comma or a point as the decimal
// separator, no group separator, an optional exponent); grouping is the user's locale's, under
// which "1.200" is ambiguous. A whole-number box refuses a fraction rather than cutting it.
BoxReading readBoxText(std::string_view text, const BoxRange& range, bool wholeNumbers,
                       typed::DigitGrouping grouping = typed::DigitGrouping::Other);

} // namespace csf
