// SPDX-License-Identifier: GPL-3.0-or-later
// Axis titles, fraction labels and the patient's marker of the Ig(X) Sorelgram.
#include "csf_app/diagrams/igx_fragments.h"
#include "tests/csf_app/diagrams/igx_test_support.h"

#include <gtest/gtest.h>

namespace csf {
namespace {

using test::Point;
using test::pointsOf;

const std::string kTextStart =
    "<text class=\"TextShape\"><tspan class=\"TextParagraph\" font-family=\"Liberation Sans, sans-serif\" ";

TEST(ZeichneAchsentitel, SixTitlesInOrder) {
    const std::string titles = Zeichne_Achsentitel();
    const std::string first =
        kTextStart + "font-size=\"120px\" font-weight=\"100\"><tspan class=\"TextPosition\" x=\"213\" "
                     "y=\"300\" text-anchor=\"start\" ><tspan fill=\"rgb(0,0,0)\" stroke=\"none\">Q"
                     "<tspan font-size=\"60px\"  font-weight=\"60\" dx=\"-5\">IgG</tspan>"
                     "</tspan></tspan></tspan></text>";
    EXPECT_EQ(titles.substr(0, first.size()), first);
    const std::regex title(R"~(x="(\d+)" y="(\d+)" text-anchor="start" >.*?dx="-5">(\w+)</tspan>)~");
    std::vector<std::tuple<std::string, std::string, std::string>> found;
    for (std::sregex_iterator it(titles.begin(), titles.end(), title), end; it != end; ++it)
        found.emplace_back((*it)[1], (*it)[2], (*it)[3]);
    const std::vector<std::tuple<std::string, std::string, std::string>> expected = {
        {"213", "300", "IgG"},  {"887", "985", "Alb"},  {"213", "1400", "IgA"},
        {"887", "2085", "Alb"}, {"213", "2500", "IgM"}, {"887", "3185", "Alb"}};
    EXPECT_EQ(found, expected);
    EXPECT_EQ(titles.substr(titles.size() - 7), "</text>"); // nothing between or after the elements
    EXPECT_EQ(titles.find("</text><text"), first.size() - 7);
}

TEST(ZeichneProzente, LabelsPerPanelEachFollowedByCarriageReturn) {
    const struct {
        IGX_art art;
        std::vector<std::string> labels; // "x,y:text"
    } cases[] = {
        {IGX_art::I_IgG, {"780,140:80%", "920,140:60%", "1040,140:40%"}},
        {IGX_art::I_IgA, {"800,1240:80%", "960,1240:60%", "1070,1240:40%"}},
        {IGX_art::i_IgM, {"900,2340:80%", "1040,2340:60%"}},
        {IGX_art::I_Alb, {}},
        {IGX_art::I_CEA, {}},
        {IGX_art::I_None, {}},
    };
    const std::regex label(
        R"~(font-size="35px" font-weight="40"><tspan class="TextPosition" x="(\d+)" y="(\d+)" text-anchor="start" ><tspan fill="rgb\(0,0,0\)" stroke="none">(\d+%)</tspan></tspan></tspan></text>\r)~");
    for (const auto& c : cases) {
        const std::string text = Zeichne_Prozente(c.art);
        std::vector<std::string> found;
        std::size_t matched = 0;
        for (std::sregex_iterator it(text.begin(), text.end(), label), end; it != end; ++it) {
            found.push_back(std::string((*it)[1]) + "," + std::string((*it)[2]) + ":" +
                            std::string((*it)[3]));
            matched += (*it).length() + kTextStart.size();
        }
        EXPECT_EQ(found, c.labels);
        EXPECT_EQ(matched, text.size()); // the labels and their CRs are all there is
    }
}

TEST(ZeichnePunkt, GuideLinesAndMarkerOfTheExample) {
    EXPECT_EQ(Zeichne_Punkt(IGX_art::I_IgG, 5, 10, 50),
              "<path fill=\"none\" stroke=\"rgb(0,0,0)\" stroke-width=\"10\" stroke-linejoin=\"round\" "
              "d=\"M 120,585 L 335,585 335,1040 \"/>"
              "<path fill=\"black\" stroke=\"rgb(0,0,0)\" stroke-width=\"10\" stroke-linejoin=\"round\" "
              "d=\"M 310,560 L 360,560 360,610 310,610 310,560 \"/>");
}

TEST(ZeichnePunkt, CentreAndGuideEndPerPanel) {
    const struct {
        IGX_art art;
        double qAlb, qIg;
        int size;
        Point centre;
        long guideEnd;
        long side;
    } cases[] = {
        {IGX_art::I_IgA, 5, 2, 51, {335, 1932}, 2140, 50}, // odd size: side 50
        {IGX_art::i_IgM, 5, 1, 7, {335, 3138}, 3240, 6},
        // the ends of the range: albumin 1.5 (x 47) and 150 (x 1150), Ig 0.6 and the top edge
        {IGX_art::I_IgG, 1.5, 0.6, 50, {47, 1016}, 1040, 50},
        {IGX_art::i_IgM, 150, 0.6, 50, {1150, 3216}, 3240, 50},
        {IGX_art::I_IgA, 2, 326, 50, {116, 1150}, 2140, 50}, // left of 120
        {IGX_art::I_IgG, 2, 326, 50, {116, 50}, 1040, 50},
    };
    for (const auto& c : cases) {
        const auto paths = test::pathsOf(Zeichne_Punkt(c.art, c.qAlb, c.qIg, c.size));
        ASSERT_EQ(paths.size(), 2u) << c.qAlb << " " << c.qIg;
        const auto [X, Y] = c.centre;
        EXPECT_EQ(pointsOf(paths[0]), (std::vector<Point>{{120, Y}, {X, Y}, {X, c.guideEnd}}));
        const long h = c.side / 2;
        EXPECT_EQ(pointsOf(paths[1]),
                  (std::vector<Point>{
                      {X - h, Y - h}, {X + h, Y - h}, {X + h, Y + h}, {X - h, Y + h}, {X - h, Y - h}}));
    }
}

TEST(ZeichnePunkt, NoMarkerWithoutTheValuesOfThePanel) {
    const struct {
        double qAlb, qIg;
    } cases[] = {{0, 0}, {5, 0}, {0, 10}, {0.01, 10}, {5, 0.01}, {-5, 10}, {5, -10}};
    for (const IGX_art art : {IGX_art::I_IgG, IGX_art::I_IgA, IGX_art::i_IgM})
        for (const auto& c : cases)
            EXPECT_EQ(Zeichne_Punkt(art, c.qAlb, c.qIg, 50), "") << c.qAlb << " " << c.qIg;
}

TEST(ZeichnePunkt, ValueBeyondThePanelOnItsEdgeWithArrowPointingOut) {
    const struct {
        const char* what;
        IGX_art art;
        double qAlb, qIg;
        Point centre;
        int dx, dy; // where the arrow points
    } cases[] = {
        {"albumin 200, IgA 400", IGX_art::I_IgA, 200, 400, {1150, 1150}, 1, -1},
        {"IgG 8333", IGX_art::I_IgG, 5, 8333, {335, 50}, 0, -1},
        {"IgM 0.4, clear of the axis labels", IGX_art::i_IgM, 5, 0.4, {335, 3216}, 0, 1},
        {"IgG 0.02", IGX_art::I_IgG, 20, 0.02, {667, 1016}, 0, 1},
        {"albumin 1.2", IGX_art::I_IgG, 1.2, 10, {47, 585}, -1, 0},
        {"albumin 1.2, IgM 0.1", IGX_art::i_IgM, 1.2, 0.1, {47, 3216}, -1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = Zeichne_Punkt(c.art, c.qAlb, c.qIg, 50);
        const auto paths = test::pathsOf(text);
        ASSERT_EQ(paths.size(), 3u);
        const auto [X, Y] = c.centre;
        const long guideEnd = pointsOf(paths[0]).back().second;
        EXPECT_EQ(pointsOf(paths[0]), (std::vector<Point>{{120, Y}, {X, Y}, {X, guideEnd}}));
        EXPECT_EQ(pointsOf(paths[1]).front(), (Point{X - 25, Y - 25}));
        // The mark: a white arrowhead inside the square, its tip towards the value.
        EXPECT_EQ(paths[2].rfind("<path fill=\"white\" stroke=\"white\"", 0), 0u) << paths[2];
        const auto arrow = pointsOf(paths[2]);
        ASSERT_EQ(arrow.size(), 4u);
        EXPECT_EQ(arrow.front(), arrow.back());
        for (const auto& [x, y] : arrow) {
            EXPECT_LT(std::abs(x - X), 25);
            EXPECT_LT(std::abs(y - Y), 25);
        }
        const auto [tipX, tipY] = arrow.front();
        EXPECT_EQ((tipX > X) - (tipX < X), c.dx);
        EXPECT_EQ((tipY > Y) - (tipY < Y), c.dy);
    }
}

TEST(ZeichnePunkt, NothingOutsideTheThreePanels) {
    for (const IGX_art art : {IGX_art::I_None, IGX_art::I_Alb, IGX_art::I_CEA})
        EXPECT_EQ(Zeichne_Punkt(art, 5, 10, 50), "");
}

} // namespace
} // namespace csf
