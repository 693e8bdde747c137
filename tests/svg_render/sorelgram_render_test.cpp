// SPDX-License-Identifier: GPL-3.0-or-later
// The documents of example case 5 are well-formed and render cleanly: the marker where the
// coordinates say, labels at their tspan positions, white outside the panels.
#include "csf_app/diagrams/igx_document.h"
#include "csf_app/diagrams/igx_geometry.h"
#include "resources/spinora3/spinora3_resources.h"
#include "tests/svg_render/render_support.h"
#include "vexa_diagram/vexa_page.h"
#include "vexa_diagram/vexa_samples.h"
#include "vexa_diagram/vexa_scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace svgr {
namespace {

using test::darkPixels;
using test::white;

// Example case 5 as the entry page shows it: albumin 4.8, IgG 6.5, IgA 1.2, IgM 0.4, VEXA 605, age 50.
const csf::IgxBoxes Case5 = {"4,8", "6,5", "1,2", "0,4", "50"};

// Maps view-box units to pixels: the box fitted into the image and centred.
struct Fit {
    double scale, ox, oy;
    Fit(double boxW, double boxH, int w, int h)
        : scale(std::min(w / boxW, h / boxH)), ox((w - boxW * scale) / 2), oy((h - boxH * scale) / 2) {}
    int x(double u) const { return int(ox + u * scale); }
    int y(double u) const { return int(oy + u * scale); }
};

struct Rendered {
    std::string document;
    RgbaImage image;
    std::string warnings;
};

Rendered render(std::string document, int w, int h) {
    Rendered r{std::move(document), {}, {}};
    r.warnings = test::capturedStderr([&] { r.image = renderSvg(r.document, w, h); });
    return r;
}

TEST(IgxRender, ExampleCase5) {
    constexpr int W = 500, H = 1400;
    const Rendered r = render(csf::Bilde_IgX_Grafik(Case5, ',').text, W, H);
    EXPECT_EQ(test::xmlError(r.document), "");
    EXPECT_EQ(r.warnings, "");
    const Fit fit(1200, 3400, W, H);
    // The markers, 50 units square, are dark throughout their middle. The IgM quotient 0.4 lies
    // below the lowest quotient whose marker keeps clear of the axis labels: its marker stands at
    // that quotient, 0.6, and is dark left of the white arrow that points down.
    const struct {
        csf::IGX_art art;
        double q;
    } panels[] = {{csf::IGX_art::I_IgG, 6.5}, {csf::IGX_art::I_IgA, 1.2}};
    for (const auto& p : panels) {
        const double X = std::nearbyint(csf::wert_dot_x(4.8, p.art));
        const double Y = std::nearbyint(csf::wert_dot_y(p.q, p.art));
        EXPECT_EQ(darkPixels(r.image, fit.x(X - 15), fit.y(Y - 15), fit.x(X + 15), fit.y(Y + 15)),
                  (fit.x(X + 15) - fit.x(X - 15)) * (fit.y(Y + 15) - fit.y(Y - 15)))
            << int(p.art);
    }
    const double X = std::nearbyint(csf::wert_dot_x(4.8, csf::IGX_art::i_IgM));
    const double Y = std::nearbyint(csf::wert_dot_y(0.6, csf::IGX_art::i_IgM));
    EXPECT_EQ(darkPixels(r.image, fit.x(X - 22), fit.y(Y - 15), fit.x(X - 14), fit.y(Y + 15)),
              (fit.x(X - 14) - fit.x(X - 22)) * (fit.y(Y + 15) - fit.y(Y - 15)));
    EXPECT_TRUE(white(r.image, fit.x(X), fit.y(Y)));
    // The label "100" of the IgG axis stands right of x 110 above its baseline at y 231 ...
    EXPECT_GT(darkPixels(r.image, fit.x(110), fit.y(231 - 40), fit.x(200), fit.y(231) + 1), 20);
    // ... and nothing is drawn near the origin, where a renderer ignoring tspan positions puts it.
    EXPECT_EQ(darkPixels(r.image, 0, 0, fit.x(200), fit.y(40)), 0);
    // White outside the panels: the margins left, right and below.
    for (const auto& [u, v] :
         {std::pair{20, 600}, std::pair{1180, 1700}, std::pair{600, 3385}, std::pair{20, 3300}})
        EXPECT_TRUE(white(r.image, fit.x(u), fit.y(v))) << u << "," << v;
}

TEST(VexaRender, ExampleCase5) {
    constexpr int W = 600, H = 1100;
    const std::string_view stored = spinora3Resources().get("VEXA");
    const Rendered r = render(vexa::Show_VEXA_Diagram(stored, "605,0", "4,8", ',', 50, 0), W, H);
    EXPECT_EQ(test::xmlError(r.document), "");
    EXPECT_EQ(r.warnings, "");
    const Fit fit(12000, 22000, W, H);
    const vexa::Point p = vexa::samplePoint(4.8, 605);
    // A filled circle of diameter 500 units around the sample.
    EXPECT_EQ(darkPixels(r.image, fit.x(p.x - 150), fit.y(p.y - 150), fit.x(p.x + 150), fit.y(p.y + 150)),
              (fit.x(p.x + 150) - fit.x(p.x - 150)) * (fit.y(p.y + 150) - fit.y(p.y - 150)));
    // The label "100" ends at x 1500 above its baseline 100 units below the tick.
    const int baseline = std::stoi(vexa::Y_Label(20000, 0, 100));
    EXPECT_GT(darkPixels(r.image, fit.x(800), fit.y(baseline - 250), fit.x(1500), fit.y(baseline) + 1), 10);
    EXPECT_EQ(darkPixels(r.image, 0, 0, fit.x(2000), fit.y(2000)), 0);
    for (const auto& [u, v] : {std::pair{300, 15000}, std::pair{6000, 3000}, std::pair{11500, 15000}})
        EXPECT_TRUE(white(r.image, fit.x(u), fit.y(v))) << u << "," << v;
}

TEST(VexaRender, CohortDocumentIsWellFormed) {
    const vexa::Sample samples[] = {
        {"1", 5, 20, 0, 200, true}, {"2", 8, 40, 2, 300, true}, {"3", 3, 9, 7, 200, true}};
    const Rendered r = render(vexa::buildSorelgram(samples).document, 300, 550);
    EXPECT_EQ(test::xmlError(r.document), "");
    EXPECT_EQ(r.warnings, "");
}

} // namespace
} // namespace svgr
