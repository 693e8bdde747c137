// SPDX-License-Identifier: GPL-3.0-or-later
// Reference curves, fraction lines, age limit and the collection of elements of the Ig(X) Sorelgram.
#include "csf_app/diagrams/igx_curves.h"
#include "csf_app/diagrams/igx_fragments.h"
#include "tests/csf_app/diagrams/igx_test_support.h"

#include <gtest/gtest.h>

namespace csf {
namespace {

using test::Point;
using test::pointsOf;

constexpr int Lower = -1; // marks the lower limit in the table below

struct CurveCase {
    IGX_art art;
    int code;
    std::size_t points;
    Point first, last;
};

const CurveCase Curves[] = {
    {IGX_art::I_IgG, 0, 1486, {63, 935}, {1150, 182}},
    {IGX_art::I_IgG, 2, 1347, {63, 907}, {1127, 169}},
    {IGX_art::I_IgG, 4, 970, {63, 856}, {1049, 169}},
    {IGX_art::I_IgG, 6, 647, {63, 794}, {954, 169}},
    {IGX_art::I_IgG, 8, 324, {63, 688}, {794, 170}},
    {IGX_art::I_IgG, Lower, 1477, {169, 1005}, {1150, 340}},
    {IGX_art::I_IgA, 0, 1486, {63, 2074}, {1150, 1313}},
    {IGX_art::I_IgA, 2, 1486, {63, 2046}, {1150, 1285}},
    {IGX_art::I_IgA, 4, 1193, {63, 1995}, {1098, 1269}},
    {IGX_art::I_IgA, 6, 803, {63, 1933}, {1005, 1269}},
    {IGX_art::I_IgA, 8, 412, {63, 1827}, {849, 1269}},
    {IGX_art::I_IgA, Lower, 1447, {358, 2165}, {1150, 1549}},
    {IGX_art::i_IgM, 0, 1501, {47, 3323}, {1150, 2441}},
    {IGX_art::i_IgM, 2, 1501, {47, 3323}, {1150, 2413}},
    {IGX_art::i_IgM, 4, 1445, {47, 3279}, {1141, 2369}},
    {IGX_art::i_IgM, 6, 995, {47, 3217}, {1052, 2369}},
    {IGX_art::i_IgM, 8, 542, {47, 3110}, {906, 2369}},
    {IGX_art::i_IgM, Lower, 1282, {690, 3280}, {1150, 2884}},
};

std::string curveText(const CurveCase& c) {
    return c.code == Lower ? Zeichne_Unterkurve(c.art) : Zeichne_Limitkurve(c.code, c.art);
}

TEST(IgxCurves, PointCountsFirstAndLastPoints) {
    for (const auto& c : Curves) {
        const auto points = pointsOf(curveText(c));
        ASSERT_EQ(points.size(), c.points) << int(c.art) << " code " << c.code;
        EXPECT_EQ(points.front(), c.first) << int(c.art) << " code " << c.code;
        EXPECT_EQ(points.back(), c.last) << int(c.art) << " code " << c.code;
    }
}

TEST(IgxCurves, PathAttributesAndWidthPerLineCode) {
    const struct {
        int code;
        const char* width;
    } cases[] = {{0, "10"}, {2, "3"}, {4, "3"}, {6, "3"}, {8, "3"}, {5, "3"}};
    for (const auto& c : cases) {
        const std::string path = Zeichne_Limitkurve(c.code, IGX_art::I_IgG);
        const std::string head = std::string("<path fill=\"none\" stroke=\"rgb(0,0,0)\" stroke-width=\"") +
                                 c.width + "\" stroke-linejoin=\"round\" d=\"M 63,";
        EXPECT_EQ(path.substr(0, head.size()), head) << c.code;
        EXPECT_EQ(path.substr(path.size() - 4), " \"/>") << c.code;
    }
    // An unknown code draws the reference limit itself, thin.
    EXPECT_EQ(pointsOf(Zeichne_Limitkurve(5, IGX_art::I_IgG)),
              pointsOf(Zeichne_Limitkurve(0, IGX_art::I_IgG)));
    const std::string lower =
        "<path fill=\"none\" stroke=\"rgb(0,0,0)\" stroke-width=\"3\" stroke-linejoin=\"round\" d=\"M 358,";
    EXPECT_EQ(Zeichne_Unterkurve(IGX_art::I_IgA).substr(0, lower.size()), lower);
}

// The vertical lines of an age drawing: (x, y from, y to, stroke, width).
struct AgeLine {
    Point from, to;
    std::string stroke, width;
};

std::vector<AgeLine> ageLines(const std::string& text) {
    std::vector<AgeLine> lines;
    const std::regex stroke(R"~(stroke="(\w+)" stroke-width="(\d+)")~");
    for (const auto& path : test::pathsOf(text)) {
        std::smatch m;
        std::regex_search(path, m, stroke);
        const auto points = pointsOf(path);
        lines.push_back({points.at(0), points.at(1), m[1], m[2]});
    }
    return lines;
}

TEST(ZeichneAlterslinie, AgeLimitLineAndBand) {
    const struct {
        double age;
        IGX_art art;
        std::size_t lines;
        Point blackFrom, blackTo;
    } cases[] = {
        // Each panel's band runs between its own lower and upper limit (IgG curves would give
        // 1927 to 1785 in the IgA panel and 3027 to 2885 in the IgM panel); in the IgM panel the
        // lower end stops at 3240, above the axis labels.
        {45, IGX_art::I_IgG, 716, {416, 827}, {416, 685}},
        {45, IGX_art::I_IgA, 716, {416, 2120}, {416, 1849}},
        {45, IGX_art::i_IgM, 716, {416, 3240}, {416, 3065}},
        {0, IGX_art::I_IgG, 711 + 3, {448, 0}, {448, 0}},
        {0.001, IGX_art::I_IgG, 0, {748, 0}, {748, 0}},
    };
    for (const auto& c : cases) {
        const std::string text = Zeichne_Alterslinie(c.art, c.age);
        const auto lines = ageLines(text);
        if (c.lines) {
            EXPECT_EQ(lines.size(), c.lines) << c.age;
        }
        // Every path is followed by a CR alone.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), long(lines.size()));
        EXPECT_EQ(text.find('\n'), std::string::npos);
        const auto black =
            std::find_if(lines.begin(), lines.end(), [](const AgeLine& l) { return l.width == "6"; });
        ASSERT_NE(black, lines.end()) << c.age;
        EXPECT_EQ(black->stroke, "black");
        EXPECT_EQ(black->from.first, c.blackFrom.first) << c.age;
        if (c.blackFrom.second) {
            EXPECT_EQ(black->from, c.blackFrom);
            EXPECT_EQ(black->to, c.blackTo);
        }
        // After the black line only light grey ones, each from the lower to the upper limit, going right.
        long x = black->from.first;
        for (auto it = black + 1; it != lines.end(); ++it) {
            EXPECT_EQ(it->stroke, "lightgrey");
            EXPECT_EQ(it->width, "4");
            EXPECT_GE(it->from.first, x);
            EXPECT_GT(it->from.second, it->to.second);
            x = it->from.first;
        }
        EXPECT_EQ(lines.back().from.first, 1150) << c.age;
    }
}

TEST(ZeichneAlterslinie, MarksUnderTheUpperLimitWithoutAge) {
    const auto lines = ageLines(Zeichne_Alterslinie(IGX_art::I_IgG, 0));
    ASSERT_GE(lines.size(), 3u);
    const Point tops[] = {{282, 788}, {335, 747}, {398, 699}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i].from, tops[i]);
        EXPECT_EQ(lines[i].to, (Point{tops[i].first, tops[i].second + 50}));
        EXPECT_EQ(lines[i].stroke, "black");
        EXPECT_EQ(lines[i].width, "3");
    }
    EXPECT_EQ(lines[3].width, "6");
}

TEST(ZeichneAlterslinie, NothingForALimitBeyondTheAxis) {
    for (const IGX_art art : {IGX_art::I_IgG, IGX_art::I_IgA, IGX_art::i_IgM})
        EXPECT_EQ(Zeichne_Alterslinie(art, 2200), "");
}

TEST(ZeichneAlterslinie, IgMLinesStopAboveTheAxisLabels) {
    for (const double age : {0.0, 45.0, 0.3}) {
        long lowest = 0;
        for (const auto& line : ageLines(Zeichne_Alterslinie(IGX_art::i_IgM, age)))
            if (line.width != "3")
                lowest = std::max({lowest, line.from.second, line.to.second});
        EXPECT_EQ(lowest, 3240) << age;
    }
}

TEST(ZeichneKurven, TwentyEightEntriesInDrawingOrder) {
    const std::string all = Zeichne_Kurven(45, 5, 10, 2, 1, 50, 0);
    std::vector<std::string> expected = {Zeichne_Achsentitel()};
    for (const IGX_art art : {IGX_art::I_IgG, IGX_art::I_IgA, IGX_art::i_IgM}) {
        for (const int code : {0, 2, 4, 6, 8})
            expected.push_back(Zeichne_Limitkurve(code, art));
        expected.push_back(Zeichne_Unterkurve(art));
    }
    for (const IGX_art art : {IGX_art::I_IgG, IGX_art::I_IgA, IGX_art::i_IgM})
        expected.push_back(Zeichne_Alterslinie(art, 45));
    for (const IGX_art art : {IGX_art::I_IgG, IGX_art::I_IgA, IGX_art::i_IgM})
        expected.push_back(Zeichne_Prozente(art));
    expected.push_back(Zeichne_Punkt(IGX_art::I_IgG, 5, 10, 50));
    expected.push_back(Zeichne_Punkt(IGX_art::I_IgA, 5, 2, 50));
    expected.push_back(Zeichne_Punkt(IGX_art::i_IgM, 5, 1, 50));
    ASSERT_EQ(expected.size(), 28u);
    std::string joined;
    for (const auto& e : expected)
        joined += e + "\r\n";
    EXPECT_EQ(all, joined);
    // The age and fraction entries end in CR CR LF.
    EXPECT_NE(all.find("</text>\r\r\n"), std::string::npos);
    EXPECT_NE(all.find("\"/>\r\r\n"), std::string::npos);
}

} // namespace
} // namespace csf
