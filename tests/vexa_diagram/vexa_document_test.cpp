// SPDX-License-Identifier: GPL-3.0-or-later
// The VEXA Sorelgram document: line layout, one element of each kind, curves and symbols.
#include "vexa_diagram/vexa_document.h"
#include "vexa_diagram/vexa_scale.h"
#include "vexa_reference/vexa_reference_table.h"

#include <gtest/gtest.h>

#include <regex>

namespace vexa {
namespace {

std::vector<std::string> document(std::string_view points = {}) {
    std::vector<std::string> lines{"left over from before"};
    BildeGrafik(lines, points);
    return lines;
}

const std::string Tick =
    R"~(<path fill="none" stroke="rgb(0,0,0)" stroke-width="80" stroke-linejoin="round" d=)~";
const std::string kTextStart = R"~(<text class="TextShape"><tspan class="TextParagraph" )~"
                               R"~(font-family="Liberation Sans, sans-serif" )~";

TEST(BildeGrafik, EmptyTableGivesHeaderAxesCurvesAndClosingTagOnly) {
    const auto lines = document();
    ASSERT_EQ(lines.size(),
              87u); // 3 header, frame, 2 titles, 2 axes, 40 + 31 ticks and labels, 4 empty, 3 curves, end
    EXPECT_EQ(lines[0], R"~(<?xml version="1.0" encoding="UTF-8"?>)~");
    EXPECT_EQ(lines[1], R"~(<!DOCTYPE svg PUBLIC "-//W3C//DTD SVG 1.1//EN" )~"
                        R"~("http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd">)~");
    EXPECT_EQ(lines[2], R"~(<svg width="220mm" height="220mm" viewBox="0 0 12000 22000" version="1.1" )~"
                        R"~(xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )~"
                        R"~(stroke-width="28.222" stroke-linejoin="round" xml:space="preserve">)~");
    for (std::size_t i = 79; i < 83; ++i)
        EXPECT_EQ(lines[i], "") << i;
    EXPECT_EQ(lines[83], Lim_Curve());
    EXPECT_EQ(lines[84], Mean_Curve());
    EXPECT_EQ(lines[85], Low_Curve());
    EXPECT_EQ(lines[86], "</svg>");
}

TEST(BildeGrafik, FrameTitlesAndAxes) {
    const auto lines = document();
    EXPECT_EQ(lines[3], R"~(<polyline points="2000,7182 10511,7182 10511,20000 2000,20000 2000,7182" )~"
                        R"~(style="fill:white;stroke:black;stroke-width:5;opacity:1.0" />)~");
    EXPECT_EQ(lines[4],
              kTextStart + R"~(font-size="800px" font-weight="600"><tspan class="TextPosition" )~"
                           R"~(x="4355" y="8123" text-anchor="end"><tspan fill="rgb(0,0,0)" stroke="none">Q)~"
                           R"~(<tspan font-size="500px" font-weight="600" dx="+50">Kappa</tspan>)~"
                           R"~(</tspan></tspan></tspan></text> )~");
    EXPECT_NE(lines[5].find(R"~(x="9823" y="19353" text-anchor="end")~"), std::string::npos);
    EXPECT_NE(lines[5].find(R"~(dx="+50">Alb</tspan>)~"), std::string::npos);
    EXPECT_EQ(lines[6], Tick + R"~("M 2000,7182 L 2000,20000"/>)~");
    EXPECT_EQ(lines[7], Tick + R"~("M2000,20000 L 10511,20000"/>)~");
}

TEST(BildeGrafik, VerticalTicksAndLabels) {
    const auto lines = document();
    EXPECT_EQ(lines[8], Tick + R"~("M 2000,19905 L 1800,19905"/>)~");
    EXPECT_EQ(lines[9],
              kTextStart + R"~(font-size="350px" font-weight="400"><tspan class="TextPosition" )~"
                           R"~(x="1500" y="20005" text-anchor="end"><tspan fill="rgb(0,0,0)" stroke="none">)~"
                           R"~(2</tspan></tspan></tspan></text> )~");
    // Long ticks where labelled from 10 upwards; the label of 1500 is the unit mark.
    const std::regex tick(R"~(d="M 2000,(\d+) L (\d+),\1"/>)~");
    const std::regex label(R"~(x="1500" y="(\d+)".*stroke="none">(.*)</tspan></tspan></tspan></text> )~");
    std::vector<std::string> labels;
    int shortTicks = 0, longTicks = 0;
    for (std::size_t i = 8; i < 79; ++i) {
        std::smatch m;
        if (std::regex_search(lines[i], m, tick))
            (m[2] == "1700" ? longTicks : shortTicks) += 1;
        else if (std::regex_search(lines[i], m, label))
            labels.push_back(m[2]);
    }
    EXPECT_EQ(longTicks, 11);
    EXPECT_EQ(shortTicks, 16);
    const std::vector<std::string> expected = {
        "2",   "5",   "10",  "20",  "50",   "100",
        "150", "200", "500", "800", "1000", R"~(x 10<tspan font-size="250px" dy="-100">-3</tspan>)~",
        "2000"};
    EXPECT_EQ(labels, expected);
    // The top tick lies on the frame's top edge.
    EXPECT_EQ(lines[8 + 27 + 13 - 2], Tick + R"~("M 2000,7182 L 1700,7182"/>)~");
}

TEST(BildeGrafik, HorizontalTicksAndLabels) {
    const auto lines = document();
    const std::size_t first = 48; // after 27 ticks and 13 labels
    EXPECT_EQ(lines[first], Tick + R"~("M 2689,20000 L 2689,20200"/>)~");
    EXPECT_EQ(lines[first + 1], kTextStart +
                                    R"~(font-size="350px" font-weight="400"><tspan class="TextPosition" )~"
                                    R"~(x="1900" y="20700"><tspan fill="rgb(0,0,0)" stroke="none">)~"
                                    R"~(1</tspan></tspan></tspan></text> )~");
    EXPECT_EQ(lines[first + 2], Tick + R"~("M 2000,20000 L 2000,20300"/>)~");
    EXPECT_EQ(lines[78], Tick + R"~("M 10511,20000 L 10511,20300"/>)~");
    // Labels: indent 100, 170 or 250 left of the tick; 27 is the unit mark and has no tick.
    const std::regex label(
        R"~(x="(\d+)" y="20700"><tspan fill="rgb\(0,0,0\)" stroke="none">(.*)</tspan></tspan></tspan></text> )~");
    const std::regex tick(R"~(d="M (\d+),20000 L \1,(\d+)"/>)~");
    std::vector<std::pair<std::string, std::string>> labels;
    std::vector<int> tickXs;
    for (std::size_t i = first; i < 79; ++i) {
        std::smatch m;
        if (std::regex_search(lines[i], m, label))
            labels.emplace_back(m[1], m[2]);
        else if (std::regex_search(lines[i], m, tick))
            tickXs.push_back(std::stoi(m[1]));
    }
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"1900", "1"},
        {"3077", "2"},
        {"4634", "5"},
        {"5741", "10"},
        {"6919", "20"},
        {std::to_string(X_Pos(2000, 27) - 170), R"~(x10<tspan font-size="250px" dy="-100">-3</tspan>)~"},
        {"8475", "50"},
        {"9573", "100"},
        {"10261", "150"}};
    EXPECT_EQ(labels, expected);
    EXPECT_EQ(tickXs.size(), 22u);
    EXPECT_EQ(std::count(tickXs.begin(), tickXs.end(), X_Pos(2000, 27)), 0);
}

// The numbers of a path's d attribute as points.
std::vector<Point> pointsOf(const std::string& path) {
    std::vector<Point> points;
    const std::regex point(R"~((\d+),(\d+))~");
    const auto d = path.substr(path.find(" d=\""));
    for (std::sregex_iterator it(d.begin(), d.end(), point), end; it != end; ++it)
        points.push_back({std::stoll((*it)[1]), std::stoll((*it)[2])});
    return points;
}

TEST(VexaCurves, PrefixesPointsAndEnding) {
    const struct {
        std::string text;
        IGX_Typ kind;
        std::string prefix;
    } cases[] = {
        {Lim_Curve(), I_Lim,
         R"~(<path fill="none" stroke=" rgb(0,0,0) " stroke-width="80" stroke-linejoin="round" stroke-dasharray="" d="M  2000,16788   L   2000,16788  )~"},
        {Mean_Curve(), I_Mean,
         R"~(<path fill="none" stroke=" rgb(0,0,0) " stroke-width="80" stroke-linejoin="round" stroke-dasharray="100,250" d="M  2000,17729   L   2000,17729  )~"},
        {Low_Curve(), I_Low,
         R"~(<path fill="none" stroke=" rgb(0,0,0) " stroke-width="40" stroke-linejoin="round" stroke-dasharray="" d="M  2000,19460   L   2000,19460  )~"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.text.substr(0, c.prefix.size()), c.prefix);
        EXPECT_EQ(c.text.substr(c.text.size() - 4), R"~( "/>)~");
        const auto points = pointsOf(c.text);
        ASSERT_EQ(points.size(), 151u); // the move-to point, then q = 1 .. 150
        const CurveEntry& e = i_arr[RowVexa][c.kind];
        for (int q = 1; q <= 150; ++q)
            EXPECT_EQ(points[q], Curve_Point(double(e.a), q, double(e.c))) << q;
        EXPECT_EQ(points[0], points[1]);
        EXPECT_EQ(points[150].x, 10511);
    }
}

TEST(BildeGrafik, SymbolsBecomeLinesOfTheirOwnBeforeTheClosingTag) {
    const auto lines = document("<rect a/>\r\n<rect b/>\n<polyline c />\r\n");
    ASSERT_EQ(lines.size(), 90u);
    EXPECT_EQ(lines[86], "<rect a/>");
    EXPECT_EQ(lines[87], "<rect b/>");
    EXPECT_EQ(lines[88], "<polyline c />");
    EXPECT_EQ(lines[89], "</svg>");
}

TEST(BildeGrafik, DocumentTextEndsEveryLineWithCrLf) {
    EXPECT_EQ(documentText({"a", "", "</svg>"}), "a\r\n\r\n</svg>\r\n");
}

TEST(BildeGrafik, SorelgramTextIsTheDocumentTextOfItsLines) {
    for (const std::string_view points :
         {"", "<rect a/>\r\n\r\n<rect b/>\n\n<polyline c />", "\r\n<rect d/>\r\n"}) {
        EXPECT_EQ(sorelgramText(points), documentText(document(points))) << points;
    }
}

} // namespace
} // namespace vexa
