// SPDX-License-Identifier: GPL-3.0-or-later
// Structure of the stored "DIAGRAM" template: header, clip paths, frames, unit marks, ticks and labels.
#include "csf_app/diagrams/igx_geometry.h"
#include "tests/csf_app/diagrams/igx_test_support.h"

#include "resources/spinora3/spinora3_resources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace csf {
namespace {

std::vector<std::string> templateLines() {
    std::string_view text = spinora3Resources().get("Diagram");
    std::vector<std::string> lines;
    while (!text.empty()) {
        const auto end = text.find("\r\n");
        EXPECT_NE(end, std::string_view::npos) << "every line ends with CR LF";
        if (end == std::string_view::npos)
            break;
        lines.emplace_back(text.substr(0, end));
        text.remove_prefix(end + 2);
    }
    return lines;
}

long rounded(double v) {
    return std::lround(std::nearbyint(v));
}

constexpr IGX_art Panels[] = {IGX_art::I_IgG, IGX_art::I_IgA, IGX_art::i_IgM};
constexpr long Bottom[] = {1150, 2250, 3350};

TEST(DiagramTemplate, FoundWithoutRegardToCaseAndAsciiOnly) {
    const auto stored = spinora3Resources().find("diagram");
    ASSERT_TRUE(stored.has_value());
    for (const char c : *stored)
        EXPECT_TRUE(static_cast<unsigned char>(c) < 128);
}

TEST(DiagramTemplate, HeaderDefsAndFrames) {
    const auto lines = templateLines();
    ASSERT_EQ(lines.size(), 249u);
    EXPECT_EQ(lines[0], "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    EXPECT_EQ(lines[1], "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
                        "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">");
    EXPECT_EQ(lines[2], "<svg width=\"120mm\" height=\"340mm\" viewBox=\"0 0 1200 3400\" version=\"1.1\" "
                        "xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                        "stroke-width=\"1\" stroke-linejoin=\"miter\" xml:space=\"preserve\">");
    std::string all;
    for (const auto& l : lines)
        all += l + "\n";
    const std::regex clip(
        R"~(<clipPath ID="(clipIg[GAM])">\n<rect x="50" y="(\d+)"\n width="1100" height="1100"/>\n</clipPath>)~");
    std::vector<std::pair<std::string, std::string>> clips;
    for (std::sregex_iterator it(all.begin(), all.end(), clip), end; it != end; ++it)
        clips.emplace_back((*it)[1], (*it)[2]);
    EXPECT_EQ(clips, (std::vector<std::pair<std::string, std::string>>{
                         {"clipIgG", "50"}, {"clipIgA", "1150"}, {"clipIgM", "2250"}}));
    EXPECT_NE(all.find("</clipPath>\n<use clip-path=\"url(clipIgG)\"/>\n</defs>"), std::string::npos);
    const std::regex frame(
        R"~(<rect x="50" y="(\d+)" width="1100" height="1100"\n stroke="black" stroke-dasharray="1" stroke-width="10" fill="white"/>)~");
    std::vector<std::string> frames;
    for (std::sregex_iterator it(all.begin(), all.end(), frame), end; it != end; ++it)
        frames.push_back((*it)[1]);
    EXPECT_EQ(frames, (std::vector<std::string>{"50", "1150", "2250"}));
    EXPECT_EQ(lines[247], "");
    EXPECT_EQ(lines[248], "");
    EXPECT_NE(lines[246], "");
}

TEST(DiagramTemplate, UnitMarks) {
    const std::string mark =
        " font-stretch=\"ultra-condensed\"><tspan class=\"TextPosition\" x=\"%X\" y=\"%Y\" "
        "text-anchor=\"start\" ><tspan fill=\"rgb(0,0,0)\" stroke=\"none\">x 10<tspan "
        "font-size=\"35px\" font-weight=\"60\" dx=\"+5\" dy=\"-20\">-3</tspan>"
        "</tspan></tspan></tspan></text> ";
    std::vector<std::string> found;
    for (const auto& line : templateLines())
        if (line.find("ultra-condensed") != std::string::npos) {
            EXPECT_NE(line.find("font-size=\"50px\" font-weight=\"normal\" font-stretch"), std::string::npos);
            found.push_back(line.substr(line.find(" font-stretch")));
        }
    std::vector<std::string> expected;
    for (int p = 0; p < 3; ++p)
        for (const auto& [x, y] : {std::pair{210, 130}, std::pair{720, 1050}}) {
            std::string m = mark;
            m.replace(m.find("%X"), 2, std::to_string(x));
            m.replace(m.find("%Y"), 2, std::to_string(y + 1100 * p));
            expected.push_back(m);
        }
    EXPECT_EQ(found, expected);
}

// Ticks are paths "M x,y L x,y" without a final blank.
struct Tick {
    long x1, y1, x2, y2;
    std::string width;
};

std::vector<Tick> ticks() {
    std::vector<Tick> found;
    const std::regex path(
        R"~(^<path fill="none" stroke="rgb\(0,0,0\)" stroke-width="(\d+)" stroke-linejoin="round" d="M (\d+),(\d+) L (\d+),(\d+)"/>$)~");
    for (const auto& line : templateLines()) {
        std::smatch m;
        if (line.rfind("<path", 0) == 0) {
            EXPECT_TRUE(std::regex_match(line, m, path)) << line;
            found.push_back({std::stol(m[2]), std::stol(m[3]), std::stol(m[4]), std::stol(m[5]), m[1]});
        }
    }
    return found;
}

TEST(DiagramTemplate, VerticalTicksAtTheListedQuotients) {
    const std::set<double> longTicks = {0.5, 1, 2, 5, 10, 20, 50, 100, 150};
    const std::vector<double> quotients = {0.5, 0.6, 0.7, 0.8, 0.9, 1,  2,  3,  5,   6,   7,   8,   9,   10,
                                           20,  30,  40,  50,  60,  70, 80, 90, 100, 110, 120, 130, 140, 150};
    std::vector<std::string> expected, found;
    for (const IGX_art art : Panels)
        for (const double q : quotients) {
            const long y = rounded(wert_dot_y(q, art));
            const bool lg = longTicks.count(q) > 0;
            expected.push_back("50," + std::to_string(y) + "-" + (lg ? "80" : "70") + " w" +
                               (lg ? "8" : "4"));
        }
    for (const Tick& t : ticks())
        if (t.x1 == 50 && t.y1 == t.y2)
            found.push_back(std::to_string(t.x1) + "," + std::to_string(t.y1) + "-" + std::to_string(t.x2) +
                            " w" + t.width);
    EXPECT_EQ(found, expected);
    EXPECT_EQ(found.size(), 84u);
    EXPECT_EQ(found.front(), "50,1044-80 w8");
    for (const IGX_art art : Panels) // no tick at 4
        for (const Tick& t : ticks())
            EXPECT_FALSE(t.x1 == 50 && t.y1 == rounded(wert_dot_y(4, art)));
}

TEST(DiagramTemplate, HorizontalTicksStandUpFromTheBottomEdge) {
    const std::set<double> longTicks = {2, 5, 10, 20, 50, 100, 150};
    const std::vector<double> quotients = {2,  3,  4,  5,  6,  7,   8,   9,   10,  20,  30, 40,
                                           50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150};
    std::vector<std::string> expected, found;
    for (int p = 0; p < 3; ++p)
        for (const double q : quotients) {
            const long x = rounded(wert_dot_x(q, Panels[p]));
            const bool lg = longTicks.count(q) > 0;
            expected.push_back(std::to_string(x) + "," + std::to_string(Bottom[p]) + "-" +
                               std::to_string(Bottom[p] - (lg ? 40 : 20)) + " w" + (lg ? "10" : "4"));
        }
    for (const Tick& t : ticks())
        if (t.x1 == t.x2)
            found.push_back(std::to_string(t.x1) + "," + std::to_string(t.y1) + "-" + std::to_string(t.y2) +
                            " w" + t.width);
    EXPECT_EQ(found, expected);
    EXPECT_EQ(found.size(), 69u);
    EXPECT_EQ(found.front(), "116,1150-1110 w10");
    EXPECT_EQ(found[22], "1150,1150-1110 w10");
    EXPECT_EQ(ticks().size(), 84u + 69u);
}

TEST(DiagramTemplate, AxisLabels) {
    const std::regex label(
        R"~(^<text class="TextShape"><tspan class="TextParagraph" font-family="Liberation Sans, sans-serif" font-size="50px" font-weight="40"><tspan class="TextPosition" x="(\d+)" y="(\d+)" text-anchor="(\w+)" ><tspan fill="rgb\(0,0,0\)" stroke="none">([0-9,]+)</tspan></tspan></tspan></text> $)~");
    std::vector<std::string> found;
    for (const auto& line : templateLines()) {
        std::smatch m;
        if (line.find("font-weight=\"40\"") != std::string::npos) {
            ASSERT_TRUE(std::regex_match(line, m, label)) << line;
            found.push_back(std::string(m[4]) + "@" + std::string(m[1]) + "," + std::string(m[2]) + " " +
                            std::string(m[3]));
        }
    }
    std::vector<std::string> expected;
    const std::vector<std::pair<double, std::string>> vertical = {{0.5, "0,5"}, {1, "1"},     {2, "2"},
                                                                  {5, "5"},     {10, "10"},   {20, "20"},
                                                                  {50, "50"},   {100, "100"}, {150, "150"}};
    for (const IGX_art art : Panels)
        for (const auto& [q, text] : vertical)
            expected.push_back(text + "@110," + std::to_string(rounded(wert_dot_y(q, art))) + " start");
    for (int p = 0; p < 3; ++p) {
        expected.push_back("2@140," + std::to_string(Bottom[p] - 50) + " middle");
        for (const int q : {5, 10, 20, 50, 100})
            expected.push_back(std::to_string(q) + "@" + std::to_string(rounded(wert_dot_x(q, Panels[p]))) +
                               "," + std::to_string(Bottom[p] - 60) + " middle");
    }
    EXPECT_EQ(found, expected); // no label at 150 on the horizontal axis
    EXPECT_EQ(expected[27 + 1], "5@335,1090 middle");
}

TEST(DiagramTemplate, EveryTextLineEndsWithOneBlank) {
    int texts = 0;
    for (const auto& line : templateLines())
        if (line.rfind("<text", 0) == 0) {
            ++texts;
            EXPECT_EQ(line.substr(line.size() - 8), "</text> ");
        }
    EXPECT_EQ(texts, 6 + 27 + 18);
}

} // namespace
} // namespace csf
