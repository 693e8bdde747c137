// SPDX-License-Identifier: GPL-3.0-or-later
// Sample symbols of the VEXA Sorelgram.
#include "vexa_diagram/vexa_show_point.h"

#include "vexa_diagram/svg_text.h"
#include "vexa_diagram/vexa_geometry.h"

#include <span>

namespace vexa {
namespace {

using svgtext::appendInt;
using svgtext::appendPoint;

constexpr std::int64_t kHorizontalAxisY = 20000;
constexpr std::int64_t kVerticalAxisX = 2000;

using Box = SymbolBox;

void appendPoints(std::string& out, std::span<const Point> corners) {
    for (const Point& p : corners) {
        if (&p != corners.data())
            out += ' ';
        appendPoint(out, p.x, p.y);
    }
}

void rect(std::string& out, const Box& b, std::string_view style) {
    out += "<rect x=\"";
    appendInt(out, b.L);
    out += "\" y=\"";
    appendInt(out, b.T);
    out += "\" rx=\"";
    appendInt(out, b.R);
    out += "\" ry=\"";
    appendInt(out, b.B);
    out += "\" width=\"";
    appendInt(out, b.S);
    out += "\" height=\"";
    appendInt(out, b.S);
    out.append("\" style=\"").append(style).append("\"/>");
}

void filledTriangle(std::string& out, const Box& b, bool apexUp) {
    out += "<polygon points=\"";
    appendPoints(out, triangleCorners(b, apexUp));
    out.append("\"  class=\"triangle\" style=\"").append(kFilledStyle).append("\"/>");
}

void openTriangle(std::string& out, const Box& b, bool apexUp) {
    out += "<polygon points=\"";
    appendPoints(out, triangleCorners(b, apexUp));
    out.append("\" style=\"").append(kOpenStyle).append("\"  class=\"triangle\" />");
}

void square(std::string& out, const Box& b, std::string_view style) {
    out += "<polyline points=\"";
    appendPoints(out, squareCorners(b));
    out.append("\" style=\"").append(style).append("\" />");
}

void symbol(std::string& out, const Box& b, int Art, std::string_view Color) {
    switch (Art) {
    case FilledCircle:
        return rect(out, b, Color);
    case OpenCircle:
        return rect(out, b, kOpenStyle);
    case FilledTriangleUp:
        return filledTriangle(out, b, true);
    case FilledTriangleDown:
        return filledTriangle(out, b, false);
    case OpenTriangleUp:
        return openTriangle(out, b, true);
    case OpenTriangleDown:
        return openTriangle(out, b, false);
    case FilledSquare:
        return square(out, b, Color);
    case OpenSquare:
        return square(out, b, kOpenStyle);
    default:
        return;
    }
}

std::string thinLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    return svgtext::Path("none", "rgb(0,0,0)", "20", svgtext::lineD(x1, y1, x2, y2));
}

} // namespace

void appendShowPoint(std::string& out, double QVEXA, double QALB, int Groesse, int Art,
                     std::string_view Color, bool Linien) {
    const Point p = samplePoint(QALB, QVEXA);
    const Box b = boxAt(p, Groesse);
    symbol(out, b, Art, Color);
    if (Linien) {
        out += thinLine(p.x, p.y, p.x, kHorizontalAxisY);
        out += thinLine(p.x, p.y, kVerticalAxisX, p.y);
    }
}

std::string ShowPoint(double QVEXA, double QALB, int Groesse, int Art, std::string_view Color, bool Linien) {
    std::string out;
    appendShowPoint(out, QVEXA, QALB, Groesse, Art, Color, Linien);
    return out;
}

} // namespace vexa
