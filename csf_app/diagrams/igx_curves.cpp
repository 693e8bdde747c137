// SPDX-License-Identifier: GPL-3.0-or-later
// Curves, fraction lines, age limit and the collection of generated elements of the Ig(X) Sorelgram.
#include "csf_app/diagrams/igx_curves.h"

#include "csf_app/diagrams/igx_fragments.h"
#include "csf_app/diagrams/igx_geometry.h"
#include "csf_app/diagrams/igx_path.h"
#include "vexa_diagram/svg_text.h"

#include <algorithm>
#include <array>
#include <vector>

namespace csf {
namespace {

using CurveFunction = double (*)(double);

// Curve functions and start points of one panel.
struct PanelCurves {
    CurveFunction upper;
    double upperStart;
    CurveFunction lower;
    double lowerStart;
};

PanelCurves panelCurves(IGX_art art) {
    switch (art) {
    case IGX_art::I_IgG:
        return {FIgGu, 1.6, FIgGl, 2.5};
    case IGX_art::I_IgA:
        return {FIgAu, 1.6, FIgAl, 5.5};
    case IGX_art::i_IgM:
        return {FIgMu, 0.1, FIgMl, 22};
    case IGX_art::I_CEA:
        return {FCEAu, 1.6, FIgAl, 5.5};
    default:
        return {FIgMu, 1.6, FIgMl, 22};
    }
}

// Limits of the age drawing: the CEA and other panels use the IgG curves.
struct AgeCurves {
    CurveFunction upper;
    CurveFunction lower;
};

AgeCurves ageCurves(IGX_art art) {
    switch (art) {
    case IGX_art::I_IgA:
        return {FIgAu, FIgAl};
    case IGX_art::i_IgM:
        return {FIgMu, FIgMl};
    default:
        return {FIgGu, FIgGl};
    }
}

struct LineCode {
    int code;
    double factor;
    std::string_view width;
};

constexpr std::array<LineCode, 5> kLineCodes = {{
    {0, 1, "10"},
    {2, 1.2, "3"},
    {4, 5.0 / 3.0, "3"},
    {6, 2.5, "3"},
    {8, 5, "3"},
}};

LineCode lineCode(int code) {
    for (const LineCode& c : kLineCodes)
        if (c.code == code)
            return c;
    return {code, 1, "3"};
}

constexpr double kTopQuotient = 150; // the limit lines stop at the top label of the axis
constexpr double kCurveStep = 0.1;
constexpr double kBandStep = 0.2;
constexpr double kIgMLowestBandY = 3240; // above the labels of the IgM panel's horizontal axis
constexpr std::array<double, 3> kNoAgeMarks = {4, 5, 6.5};

std::string twoPointPath(double x1, double y1, double x2, double y2, std::string_view stroke,
                         std::string_view width) {
    IgxPath path;
    path.add(x1, y1);
    path.add(x2, y2);
    return path.element("none", stroke, width);
}

} // namespace

std::string Zeichne_Limitkurve(int code, IGX_art art) {
    const PanelCurves curves = panelCurves(art);
    const LineCode line = lineCode(code);
    auto value = [&](double q) { return line.factor * curves.upper(q); };
    double q = curves.upperStart;
    IgxPath path(1500);
    path.add(wert_dot_x(q, art), wert_dot_y(value(q), art));
    while (q <= kTopQuotient) {
        q += kCurveStep;
        const double v = value(q);
        if (v <= kTopQuotient)
            path.add(wert_dot_x(q, art), wert_dot_y(v, art));
    }
    return path.element("none", "rgb(0,0,0)", line.width);
}

std::string Zeichne_Unterkurve(IGX_art art) {
    const PanelCurves curves = panelCurves(art);
    double q = curves.lowerStart;
    IgxPath path(1500);
    path.add(wert_dot_x(q, art), wert_dot_y(curves.lower(q), art));
    while (q < kTopQuotient) {
        q += kCurveStep;
        path.add(wert_dot_x(q, art), wert_dot_y(curves.lower(q), art));
    }
    return path.element("none", "rgb(0,0,0)", "3");
}

std::string Zeichne_Alterslinie(IGX_art art, double age) {
    const AgeCurves curves = ageCurves(art);
    std::string out;
    if (age <= 0.0001) {
        for (const double q : kNoAgeMarks) {
            const double X = svgtext::Round(wert_dot_x(q, art));
            const double Y = svgtext::Round(wert_dot_y(curves.upper(q), art));
            out += twoPointPath(X, Y, X, Y + 50, "black", "3") + '\r';
        }
    }
    const double right = wert_dot_x(kTopQuotient, art);
    bool first = true;
    for (double q = altersfaktor(age, 1); wert_dot_x(q, art) <= right; q += kBandStep) {
        double Ylo = wert_dot_y(curves.lower(q), art);
        if (art == IGX_art::i_IgM)
            Ylo = std::min(Ylo, kIgMLowestBandY);
        const double Yup = wert_dot_y(curves.upper(q), art);
        const double X = wert_dot_x(q, art);
        out += twoPointPath(X, Ylo, X, Yup, first ? "black" : "lightgrey", first ? "6" : "4") + '\r';
        first = false;
    }
    return out;
}

std::string Zeichne_Kurven(double Alter, double qal_b, double QG_b, double QA_b, double qm_b, int pgr_b,
                           int /*Ptyp_b: the marker is always the filled square*/) {
    constexpr std::array<IGX_art, 3> Panels = {IGX_art::I_IgG, IGX_art::I_IgA, IGX_art::i_IgM};
    std::vector<std::string> entries;
    entries.reserve(28);
    entries.push_back(Zeichne_Achsentitel());
    for (const IGX_art art : Panels) {
        for (const LineCode& line : kLineCodes)
            entries.push_back(Zeichne_Limitkurve(line.code, art));
        entries.push_back(Zeichne_Unterkurve(art));
    }
    for (const IGX_art art : Panels)
        entries.push_back(Zeichne_Alterslinie(art, Alter));
    for (const IGX_art art : Panels)
        entries.push_back(Zeichne_Prozente(art));
    const std::array<double, 3> quotients = {QG_b, QA_b, qm_b};
    for (std::size_t i = 0; i < Panels.size(); ++i)
        entries.push_back(Zeichne_Punkt(Panels[i], qal_b, quotients[i], pgr_b));

    std::size_t size = 0;
    for (const auto& e : entries)
        size += e.size() + 2;
    std::string out;
    out.reserve(size);
    for (const auto& e : entries)
        out.append(e).append("\r\n");
    return out;
}

} // namespace csf
