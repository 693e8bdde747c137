// SPDX-License-Identifier: GPL-3.0-or-later
// The Ig(X) Sorelgram document: template, generated elements, closing lines and the kept values.
#include "csf_app/diagrams/igx_curves.h"
#include "csf_app/diagrams/igx_document.h"
#include "tests/csf_app/diagrams/igx_test_support.h"

#include "resources/spinora3/spinora3_resources.h"

#include <gtest/gtest.h>

namespace csf {
namespace {

using test::Point;

// The centres of the three markers: the black squares (fill="black") in IgG, IgA, IgM order.
std::vector<Point> markerCentres(const std::string& doc) {
    std::vector<Point> centres;
    for (const auto& path : test::pathsOf(doc))
        if (path.rfind("<path fill=\"black\"", 0) == 0) {
            const auto p = test::pointsOf(path);
            centres.emplace_back((p[0].first + p[1].first) / 2, (p[0].second + p[2].second) / 2);
        }
    return centres;
}

TEST(BildeIgxGrafik, ExampleValuesWithDecimalComma) {
    const IgxDocument doc = Bilde_IgX_Grafik({"5,0", " 10,0 ", "2,0", "1,0", "45"}, ',');
    EXPECT_EQ(markerCentres(doc.text), (std::vector<Point>{{335, 585}, {335, 1932}, {335, 3138}}));
    EXPECT_EQ(doc.qal_a, 5);
    EXPECT_EQ(doc.QG_a, 10);
    EXPECT_EQ(doc.QA_a, 2);
    EXPECT_EQ(doc.qm_a, 1);
    EXPECT_EQ(doc.Ptyp_a, 0);
    EXPECT_EQ(doc.pgr_a, 50);
    EXPECT_NE(doc.text.find("d=\"M 416,827 L 416,685 \""), std::string::npos); // age limit 7
}

TEST(BildeIgxGrafik, TemplateFirstThenElementsThenClosingLines) {
    const std::string_view stored = spinora3Resources().get("Diagram");
    const IgxDocument doc = Bilde_IgX_Grafik({"5", "10", "2", "1", "45"}, '.');
    EXPECT_EQ(doc.text.substr(0, stored.size()), stored);
    EXPECT_EQ(doc.text.substr(stored.size()), Zeichne_Kurven(45, 5, 10, 2, 1, 50, 0) + "\r\n</svg>  \r\n");
}

TEST(BildeIgxGrafik, UnreadableBoxesCountZeroAndDrawNoMarker) {
    const struct {
        IgxBoxes boxes;
        char separator;
    } cases[] = {
        {{"5.0", "10.0", "2.0", "1.0", "45"}, ','}, // points where the locale wants commas
        {{"", "", "", "", ""}, ','},
        {{"x", "-", "1,0,0", "abc", "?"}, '.'},
    };
    for (const auto& c : cases) {
        const IgxDocument doc = Bilde_IgX_Grafik(c.boxes, c.separator);
        EXPECT_EQ(markerCentres(doc.text), std::vector<Point>{}); // no marker, no guide lines
        EXPECT_EQ(doc.text.find("d=\"M 120,"), std::string::npos);
        EXPECT_EQ(doc.qal_a, 0);
        EXPECT_EQ(doc.pgr_a, 50);
    }
}

TEST(BildeIgxGrafik, AgeIsReadAsARealNumberWithinTheAgeBoxRange) {
    // Half a year gives the limit 5 (x 335); without an age the limit is 8 (x 448) with the three marks.
    const struct {
        const char* age;
        const char* blackLine;
    } cases[] = {{"0,5", "stroke=\"black\" stroke-width=\"6\" stroke-linejoin=\"round\" d=\"M 335,"},
                 {"", "stroke=\"black\" stroke-width=\"6\" stroke-linejoin=\"round\" d=\"M 448,"},
                 {"30", "stroke=\"black\" stroke-width=\"6\" stroke-linejoin=\"round\" d=\"M 379,"},
                 // held at 120 years as the age box and the colour check hold it: limit 12, not 14
                 {"150", "stroke=\"black\" stroke-width=\"6\" stroke-linejoin=\"round\" d=\"M 545,"}};
    for (const auto& c : cases) {
        const std::string text = Bilde_IgX_Grafik({"5", "10", "2", "1", c.age}, ',').text;
        EXPECT_NE(text.find(c.blackLine), std::string::npos) << c.age;
        const bool marks = text.find("stroke=\"black\" stroke-width=\"3\"") != std::string::npos;
        EXPECT_EQ(marks, std::string(c.age).empty()) << c.age;
    }
}

} // namespace
} // namespace csf
