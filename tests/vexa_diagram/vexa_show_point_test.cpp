// SPDX-License-Identifier: GPL-3.0-or-later
// Sample symbols: geometry and attribute order of every kind, sizes, lines to the axes.
#include "vexa_diagram/vexa_show_point.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>

namespace vexa {
namespace {

const std::string Filled = "fill:black;stroke:black;stroke-width:5;opacity:1.0";
const std::string Open = "fill:white;stroke:black;stroke-width:5;opacity:1.0";

// The sample at QALB 5, QVEXA 20 has its centre at (4734, 15665).
TEST(ShowPoint, EveryKindAtTheExampleSample) {
    const struct {
        int art;
        std::string text;
    } cases[] = {
        {0, "<rect x=\"4634\" y=\"15565\" rx=\"4834\" ry=\"15765\" width=\"200\" height=\"200\" "
            "style=\"fill:red\"/>"},
        {1, "<rect x=\"4634\" y=\"15565\" rx=\"4834\" ry=\"15765\" width=\"200\" height=\"200\" style=\"" +
                Open + "\"/>"},
        {2, "<polygon points=\"4734,15465 4634,15665 4834,15665\"  class=\"triangle\" style=\"" + Filled +
                "\"/>"},
        {3, "<polygon points=\"4734,15665 4634,15465 4834,15465\"  class=\"triangle\" style=\"" + Filled +
                "\"/>"},
        {4, "<polygon points=\"4734,15465 4634,15665 4834,15665\" style=\"" + Open +
                "\"  class=\"triangle\" />"},
        {5, "<polygon points=\"4734,15665 4634,15465 4834,15465\" style=\"" + Open +
                "\"  class=\"triangle\" />"},
        {6,
         "<polyline points=\"4634,15465 4834,15465 4834,15665 4634,15665 4634,15465\" style=\"fill:red\" />"},
        {7, "<polyline points=\"4634,15465 4834,15465 4834,15665 4634,15665 4634,15465\" style=\"" + Open +
                "\" />"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShowPoint(20, 5, 200, c.art, "fill:red", false), c.text) << "Art " << c.art;
}

TEST(ShowPoint, OddSizeTruncatesTheHalfAndKeepsTheWidth) {
    // Groesse 199: h 99, left X - 99, right L + 199 = X + 100.
    EXPECT_EQ(ShowPoint(20, 5, 199, 0, Filled, false),
              "<rect x=\"4635\" y=\"15566\" rx=\"4834\" ry=\"15764\" width=\"199\" height=\"199\" style=\"" +
                  Filled + "\"/>");
    EXPECT_EQ(ShowPoint(20, 5, 199, 6, Filled, false),
              "<polyline points=\"4635,15467 4834,15467 4834,15665 4635,15665 4635,15467\" style=\"" +
                  Filled + "\" />");
}

TEST(ShowPoint, LinesToBothAxesFollowTheSymbol) {
    const std::string lines =
        "<path fill=\"none\" stroke=\"rgb(0,0,0)\" stroke-width=\"20\" stroke-linejoin=\"round\" "
        "d=\"M 4734,15665 L 4734,20000\"/>"
        "<path fill=\"none\" stroke=\"rgb(0,0,0)\" stroke-width=\"20\" stroke-linejoin=\"round\" "
        "d=\"M 4734,15665 L 2000,15665\"/>";
    EXPECT_EQ(ShowPoint(20, 5, 200, 0, Filled, true), ShowPoint(20, 5, 200, 0, Filled, false) + lines);
    // Any kind outside 0..7 writes only the lines.
    for (const int art : {-1, 8, 100}) {
        EXPECT_EQ(ShowPoint(20, 5, 200, art, Filled, true), lines) << art;
        EXPECT_EQ(ShowPoint(20, 5, 200, art, Filled, false), "") << art;
    }
}

TEST(ShowPoint, SizeZeroHasNoExtent) {
    EXPECT_EQ(ShowPoint(20, 5, 0, 0, Filled, false),
              "<rect x=\"4734\" y=\"15665\" rx=\"4734\" ry=\"15665\" width=\"0\" height=\"0\" style=\"" +
                  Filled + "\"/>");
}

TEST(ShowPoint, QuotientsWithoutPositionAreRefused) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct { double qVexa, qAlb; } cases[] = {{0, 5}, {20, 0}, {-1, 5}, {20, -3}, {nan, 5}, {20, inf}};
    for (const auto& c : cases)
        EXPECT_THROW(ShowPoint(c.qVexa, c.qAlb, 200, 0, Filled, true), std::domain_error)
            << c.qVexa << " " << c.qAlb;
}

} // namespace
} // namespace vexa
