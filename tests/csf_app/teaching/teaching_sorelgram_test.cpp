// SPDX-License-Identifier: GPL-3.0-or-later
// The annotated Ig(X) Sorelgrams of the teaching pictures: markers, labels, the whole document.
#include "csf_app/teaching/teaching_sorelgram.h"
#include "tests/csf_app/teaching/teaching_pictures.h"

#include "csf_app/diagrams/igx_geometry.h"
#include "resources/spinora3/spinora3_resources.h"
#include "svg_render/svg_render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace {

using csf::IGX_art;

constexpr IGX_art Panels[] = {IGX_art::I_IgG, IGX_art::I_IgA, IGX_art::i_IgM};
constexpr int kMarkerRgb[3] = {31, 78, 121};
constexpr int kMarkerRadius = 26;
constexpr int kInnerRadius = kMarkerRadius - 6; // inside the white outline
// The pictures put a band for the title above the template's 1200 x 3400 page; rendered at this
// size, one unit is one pixel and a diagram's y lies this much lower in the image.
constexpr int kTitleBand = 110;
constexpr int Width = 1200, Height = 3400 + kTitleBand;

double quotientOf(IGX_art panel, const csf::TeachingPatient& p) {
    return panel == IGX_art::I_IgG ? p.qIgG : panel == IGX_art::I_IgA ? p.qIgA : p.qIgM;
}

bool markerColour(const svgr::RgbaImage& img, long x, long y) {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height)
        return false;
    const std::uint8_t* px = img.pixel(int(x), int(y));
    for (int c = 0; c < 3; ++c)
        if (std::abs(px[c] - kMarkerRgb[c]) > 2)
            return false;
    return true;
}

struct Centre {
    long x, y;
};

// The rendered picture shows a marker at each patient's values in each panel, uncovered, and no
// marker anywhere else.
TEST(TeachingSorelgram, EveryPictureRendersWithEachMarkerWhereItsValuesMap) {
    for (const TeachingPicture& picture : kTeachingPictures) {
        SCOPED_TRACE(std::string(picture.picture));
        const std::string svg = csf::buildTeachingSorelgram(picture.picture);
        const svgr::RgbaImage img = svgr::renderSvg(svg, Width, Height);
        const csf::TeachingDiagram data =
            csf::parseTeachingData(*spinora3Resources().find(picture.picture), picture.picture);

        std::vector<Centre> centres;
        for (const IGX_art panel : Panels)
            for (const auto& p : data.patients) {
                const Centre c{std::lround(csf::wert_dot_x(p.qAlb, panel)),
                               std::lround(csf::wert_dot_y(quotientOf(panel, p), panel)) + kTitleBand};
                EXPECT_TRUE(markerColour(img, c.x, c.y))
                    << "patient " << p.label << " at " << c.x << "," << c.y;
                centres.push_back(c);
            }
        // Nothing is drawn over a marker that stands apart: no label, no other marker.
        for (const Centre& c : centres) {
            const bool apart = std::none_of(centres.begin(), centres.end(), [&](const Centre& o) {
                return (o.x != c.x || o.y != c.y) &&
                       std::hypot(double(o.x - c.x), double(o.y - c.y)) < 2 * kMarkerRadius + 6;
            });
            long covered = 0;
            for (long y = c.y - kInnerRadius; apart && y <= c.y + kInnerRadius; ++y)
                for (long x = c.x - kInnerRadius; x <= c.x + kInnerRadius; ++x)
                    covered += std::hypot(double(x - c.x), double(y - c.y)) <= kInnerRadius &&
                               !markerColour(img, x, y);
            EXPECT_EQ(covered, 0) << "marker at " << c.x << "," << c.y << " is partly covered";
        }
        long stray = 0;
        for (long y = 0; y < img.height; ++y)
            for (long x = 0; x < img.width; ++x) {
                if (!markerColour(img, x, y))
                    continue;
                bool near = false;
                for (const Centre& c : centres)
                    near = near || std::hypot(double(x - c.x), double(y - c.y)) <= kMarkerRadius + 2;
                stray += near ? 0 : 1;
            }
        EXPECT_EQ(stray, 0) << "pixels of the marker colour away from every patient";
    }
}

csf::TeachingPatient patient(const char* label, double qAlb, double qIgG) {
    return {label, qAlb, qIgG, 2.0, 1.0};
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(TeachingSorelgram, OnlyMarkersAtOnePlaceShareALabelAndLabelsStayInsideTheFrame) {
    // 1, 2 and 5 lie at one place; 6 overlaps them by half a marker but is a marker of its own.
    const csf::TeachingDiagram d{"t",
                                 {patient("1", 14.6, 7.5), patient("2", 14.6, 7.5), patient("3", 4.8, 2.1),
                                  patient("4", 140, 60), patient("5", 14.8, 7.6), patient("6", 15.6, 7.5)}};
    const std::string igg = csf::patientMarks(IGX_art::I_IgG, d);
    EXPECT_EQ(count(igg, "<circle"), 6u);
    EXPECT_EQ(count(igg, ">1, 2, 5</tspan>"), 1u);
    EXPECT_EQ(count(igg, ">3</tspan>"), 1u);
    EXPECT_EQ(count(igg, ">4</tspan>"), 1u);
    EXPECT_EQ(count(igg, ">6</tspan>"), 1u);
    EXPECT_EQ(count(igg, "<text"), 4u);
    // Patient 4 lies near the right edge: its label does not stand right of the marker.
    const std::size_t four = igg.rfind("<text", igg.find(">4</tspan>"));
    EXPECT_EQ(igg.substr(four, igg.find("</text>", four) - four).find("text-anchor=\"start\""),
              std::string::npos);
}

// The patients of the disease pictures leave the tick labels of the horizontal axes readable. The
// labels ("2", "5", "10", "20", "50", "100") stand centred at these x, their digits from 96 to 50
// units above the panel's bottom edge, about 28 units wide per digit.
TEST(TeachingSorelgram, DiseasePictureMarkersKeepOffTheAxisLabels) {
    struct Tick {
        long x, digits;
    };
    constexpr Tick Ticks[] = {{140, 1}, {335, 1}, {501, 2}, {667, 2}, {887, 2}, {1053, 3}};
    for (const TeachingPicture& picture : kTeachingPictures) {
        if (picture.text.empty())
            continue;
        const csf::TeachingDiagram data =
            csf::parseTeachingData(*spinora3Resources().find(picture.picture), picture.picture);
        for (const IGX_art panel : Panels)
            for (const auto& p : data.patients) {
                const csf::MarkerCentre c = csf::teachingMarker(panel, p);
                const long top = csf::offsetOf(panel) + 50 - 96, bottom = top + 46;
                for (const Tick& t : Ticks) {
                    const long half = 14 * t.digits;
                    const bool covers = c.x + kMarkerRadius > t.x - half &&
                                        c.x - kMarkerRadius < t.x + half && c.y + kMarkerRadius > top &&
                                        c.y - kMarkerRadius < bottom;
                    EXPECT_FALSE(covers)
                        << picture.picture << " patient " << p.label << " covers the tick label at " << t.x;
                }
            }
    }
}

TEST(TeachingSorelgram, MarkersExistForTheThreeIgPanelsOnly) {
    const auto p = patient("1", 5, 10);
    EXPECT_EQ(csf::teachingMarker(IGX_art::I_IgG, p).x, 335);
    EXPECT_EQ(csf::teachingMarker(IGX_art::I_IgG, p).y, 585);
    EXPECT_EQ(csf::teachingMarker(IGX_art::I_IgA, p).y, 1932);
    EXPECT_EQ(csf::teachingMarker(IGX_art::i_IgM, p).y, 3138);
    for (const IGX_art other : {IGX_art::I_None, IGX_art::I_Alb, IGX_art::I_CEA})
        EXPECT_THROW(csf::teachingMarker(other, p), std::invalid_argument);
}

TEST(TeachingSorelgram, DocumentIsTheTemplateThenTheDrawingWithTheTitleEscaped) {
    const std::string templ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120mm\" height=\"340mm\" "
                              "viewBox=\"0 0 1200 3400\">";
    const csf::TeachingDiagram d{"IgG & IgM <one>", {patient("1", 5, 10)}};
    const std::string doc = csf::buildTeachingSorelgram(templ, d);
    const std::string titled = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120mm\" height=\"351mm\" "
                               "viewBox=\"0 -110 1200 3510\">";
    EXPECT_EQ(doc.rfind(titled + "\r\n", 0), 0u);
    EXPECT_NE(doc.find("<title>IgG &amp; IgM &lt;one&gt;</title>"), std::string::npos);
    EXPECT_NE(doc.find(">IgG &amp; IgM &lt;one&gt;</tspan>"), std::string::npos);
    EXPECT_EQ(doc.substr(doc.size() - 8), "</svg>\r\n");
    const svgr::RgbaImage img = svgr::renderSvg(doc, Width, Height);
    EXPECT_TRUE(markerColour(img, 335, 585 + kTitleBand));
    // The visible title darkens the band above the top panel.
    long dark = 0;
    for (int y = 0; y < kTitleBand; ++y)
        for (int x = 300; x < 900; ++x)
            dark += img.pixel(x, y)[0] < 128 ? 1 : 0;
    EXPECT_GT(dark, 100);
}

TEST(TeachingSorelgram, ATemplateOfAnotherPageSizeIsRefused) {
    const std::string templ =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" height=\"100mm\" viewBox=\"0 0 100 100\">";
    EXPECT_THROW(csf::buildTeachingSorelgram(templ, {"t", {patient("1", 5, 10)}}), std::runtime_error);
}

TEST(TeachingSorelgram, UnknownPictureIsReportedByName) {
    try {
        csf::buildTeachingSorelgram("No_Such_Image");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("No_Such_Image"), std::string::npos) << e.what();
    }
}

} // namespace
