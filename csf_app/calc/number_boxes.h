// Ranges of the number boxes of the entry and antibody pages. A box holds its value within
// its range, so a rule that puts a value into a box stores the held value.
#pragma once

#include <cmath>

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
inline constexpr BoxRange kCountBox{0, 100000, 0};    // TotalProtein, ZellZahl
inline constexpr BoxRange kAgeBox{0, 120, 0};         // Alter, whole years
inline constexpr BoxRange kClassValueBox{0, 4000, 2}; // class quotients and limits on the antibody page
inline constexpr BoxRange kQSpecBox{0, 100, 1};
inline constexpr BoxRange kAiBox{0, 100, 2};

} // namespace csf
