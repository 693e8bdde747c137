// SPDX-License-Identifier: GPL-3.0-or-later
// The VEXA page of the CSF app: template plus the current patient's symbol.
#include "vexa_diagram/vexa_page.h"

#include "vexa_diagram/off_scale_arrow.h"
#include "vexa_diagram/svg_text.h"
#include "vexa_diagram/vexa_numbers.h"
#include "vexa_diagram/vexa_scale.h"
#include "vexa_diagram/vexa_show_point.h"

namespace vexa {

namespace {

constexpr double kSmallestQuotient = 0.01;

// The axes of the plot area; a quotient beyond them is drawn on the frame.
struct AxisRange {
    double lowest, highest;
};
constexpr AxisRange kAlbAxis{1, 150};
constexpr AxisRange kVexaAxis{1.9, 2000};

// A quotient held within its axis, and where it lay beyond: -1 below, 1 above, 0 within.
struct HeldQuotient {
    double q;
    int beyond;
};

HeldQuotient hold(double q, AxisRange axis) {
    if (q < axis.lowest)
        return {axis.lowest, -1};
    if (q > axis.highest)
        return {axis.highest, 1};
    return {q, 0};
}

// A white arrowhead in the symbol at the sample's position; y grows downwards, the VEXA axis upwards.
std::string offScaleMark(const HeldQuotient& alb, const HeldQuotient& vexa, int size) {
    const Point p = samplePoint(alb.q, vexa.q);
    const auto corners = svgtext::offScaleArrow(p.x, p.y, size / 2, alb.beyond, -vexa.beyond);
    std::string d = "M ";
    svgtext::appendPoint(d, corners[0].x, corners[0].y);
    d += " L ";
    svgtext::appendPoint(d, corners[1].x, corners[1].y);
    d += ' ';
    svgtext::appendPoint(d, corners[2].x, corners[2].y);
    d += ' ';
    svgtext::appendPoint(d, corners[0].x, corners[0].y);
    return svgtext::Path("white", "white", "20", d);
}

} // namespace

std::string Show_VEXA_Diagram(std::string_view templateText, std::string_view vexaQText,
                              std::string_view albQText, char decimalSeparator, int pgr_a, int Ptyp_a) {
    std::string text(templateText);
    if (!text.empty() && text.back() != '\n')
        text += "\r\n";
    const double qVexa = boxNumber(vexaQText, decimalSeparator);
    const double qAlb = boxNumber(albQText, decimalSeparator);
    if (qVexa >= kSmallestQuotient && qAlb >= kSmallestQuotient) {
        const HeldQuotient alb = hold(qAlb, kAlbAxis), vexa = hold(qVexa, kVexaAxis);
        const int size = pgr_a * 10;
        text.append(ShowPoint(vexa.q, alb.q, size, Ptyp_a, kFilledStyle, true));
        if (alb.beyond != 0 || vexa.beyond != 0)
            text.append(offScaleMark(alb, vexa, size));
        text.append("\r\n");
    }
    text.append("</svg>\r\n");
    return text;
}

} // namespace vexa
