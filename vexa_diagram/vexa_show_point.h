// SPDX-License-Identifier: GPL-3.0-or-later
// The SVG element(s) of one sample symbol in the VEXA Sorelgram.
#pragma once

#include <string>
#include <string_view>

namespace vexa {

inline constexpr std::string_view kFilledStyle = "fill:black;stroke:black;stroke-width:5;opacity:1.0";
inline constexpr std::string_view kOpenStyle = "fill:white;stroke:black;stroke-width:5;opacity:1.0";

// Symbol kinds (Art).
enum SymbolArt {
    FilledCircle = 0,
    OpenCircle = 1,
    FilledTriangleUp = 2,
    FilledTriangleDown = 3,
    OpenTriangleUp = 4,
    OpenTriangleDown = 5,
    FilledSquare = 6,
    OpenSquare = 7,
};

// The symbol of kind Art (0..7, any other kind draws nothing) with size Groesse at the sample's
// position, followed by thin lines to both axes when Linien. Color is the style of kinds 0 and 6.
// QVEXA and QALB must be positive: otherwise std::domain_error.
std::string ShowPoint(double QVEXA, double QALB, int Groesse, int Art, std::string_view Color, bool Linien);
// The same, appended to out (out is left as it was when the position fails).
void appendShowPoint(std::string& out, double QVEXA, double QALB, int Groesse, int Art,
                     std::string_view Color, bool Linien);

} // namespace vexa
