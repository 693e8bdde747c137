// SPDX-License-Identifier: GPL-3.0-or-later
// The CSF app's VEXA page: the patient's symbol has the Ig(X) marker's size from the first drawing
// on, and a quotient beyond an axis is drawn on the frame with an arrow pointing off the scale.
#include "csf_app/diagrams/vexa_page_document.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>

namespace csf {
namespace {

TEST(VexaPageDocument, SymbolHasItsSizeWithoutAnIgxDrawingBefore) {
    const std::string doc = Show_VEXA_Diagram("20,0", "5,0", ',');
    // Centre (4734, 15665), size 500: a filled circle, then its lines to both axes.
    EXPECT_NE(doc.find("<rect x=\"4484\" y=\"15415\" rx=\"4984\" ry=\"15915\" width=\"500\" height=\"500\" "
                       "style=\"fill:black;stroke:black;stroke-width:5;opacity:1.0\""),
              std::string::npos);
    EXPECT_NE(doc.find("d=\"M 4734,15665 L 4734,20000\""), std::string::npos);
    EXPECT_EQ(doc.substr(doc.size() - 8), "</svg>\r\n");
}

// The symbol's position: the start of its line down to the horizontal axis, after the symbol.
std::pair<long, long> symbolCentre(const std::string& doc) {
    std::smatch m;
    const std::regex down(R"~(d="M (\d+),(\d+) L \1,20000")~");
    const std::string symbol = doc.substr(doc.find("<rect"));
    if (!std::regex_search(symbol, m, down))
        return {-1, -1};
    return {std::stol(m[1]), std::stol(m[2])};
}

// The arrowhead's tip: the first corner of the white path.
std::pair<long, long> arrowTip(const std::string& doc) {
    std::smatch m;
    const std::regex white(
        R"~(<path fill="white" stroke="white" stroke-width="20" stroke-linejoin="round" d="M (\d+),(\d+) L )~");
    if (!std::regex_search(doc, m, white))
        return {-1, -1};
    return {std::stol(m[1]), std::stol(m[2])};
}

TEST(VexaPageDocument, QuotientBeyondAnAxisOnTheFrameWithArrow) {
    const struct {
        const char* what;
        const char* vexa;
        const char* alb;
        std::pair<long, long> centre;
        int dx, dy; // where the arrow points; 0, 0: no arrow
    } cases[] = {
        {"within", "20", "5", {4734, 15665}, 0, 0},
        {"on the corner", "2000", "150", {10511, 7182}, 0, 0},
        {"albumin 200", "20", "200", {10511, 15665}, 1, 0},
        {"VEXA 5000", "5000", "5", {4734, 7182}, 0, -1},
        {"VEXA 0.2: below the horizontal axis, out of the picture before", "0.2", "5", {4734, 20000}, 0, 1},
        {"albumin 0.5, VEXA 3000", "3000", "0.5", {2000, 7182}, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string doc = Show_VEXA_Diagram(c.vexa, c.alb, '.');
        const auto [X, Y] = symbolCentre(doc);
        EXPECT_EQ(X, c.centre.first);
        EXPECT_NEAR(Y, c.centre.second, 1); // y is truncated, the edge value may land one unit inside
        const auto [tipX, tipY] = arrowTip(doc);
        if (c.dx == 0 && c.dy == 0) {
            EXPECT_EQ(tipX, -1);
            continue;
        }
        ASSERT_NE(tipX, -1);
        EXPECT_EQ((tipX > X) - (tipX < X), c.dx);
        EXPECT_EQ((tipY > Y) - (tipY < Y), c.dy);
        EXPECT_LT(std::hypot(tipX - X, tipY - Y), 250); // inside the circle of diameter 500
    }
}

} // namespace
} // namespace csf
