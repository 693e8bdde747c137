// SPDX-License-Identifier: GPL-3.0-or-later
// Axis titles, fraction labels and the patient's marker of the Ig(X) Sorelgram.
#include "csf_app/diagrams/igx_fragments.h"

#include "csf_app/diagrams/igx_geometry.h"
#include "csf_app/diagrams/igx_marker.h"
#include "csf_app/diagrams/igx_path.h"
#include "vexa_diagram/svg_text.h"

#include <array>
#include <optional>

namespace csf {
namespace {

// A text of the Ig(X) document: anchored at the start, a blank before the position span's end.
std::string igxText(std::int64_t x, std::int64_t y, std::string_view size, std::string_view weight,
                    std::string_view content) {
    return svgtext::Text({x, y, size, weight, {}, "start", true}, content);
}

struct Title {
    int x, y;
    std::string_view subscript;
};

constexpr std::array<Title, 6> Titles = {{
    {213, 300, "IgG"},
    {887, 985, "Alb"},
    {213, 1400, "IgA"},
    {887, 2085, "Alb"},
    {213, 2500, "IgM"},
    {887, 3185, "Alb"},
}};

struct FractionLabel {
    int x;
    std::string_view text;
};

struct PanelLabels {
    IGX_art art;
    int y;
    std::array<FractionLabel, 3> labels; // an empty text ends the row
};

constexpr std::array<PanelLabels, 3> kFractionLabels = {{
    {IGX_art::I_IgG, 140, {{{780, "80%"}, {920, "60%"}, {1040, "40%"}}}},
    {IGX_art::I_IgA, 1240, {{{800, "80%"}, {960, "60%"}, {1070, "40%"}}}},
    {IGX_art::i_IgM, 2340, {{{900, "80%"}, {1040, "60%"}, {0, ""}}}},
}};

// y where the vertical guide line ends, just above the labels of the horizontal axis.
std::optional<int> guideEnd(IGX_art art) {
    switch (art) {
    case IGX_art::I_IgG:
        return 1040;
    case IGX_art::I_IgA:
        return 2140;
    case IGX_art::i_IgM:
        return 3240;
    default:
        return std::nullopt;
    }
}

constexpr int kGuideStartX = 120;

} // namespace

std::string Zeichne_Achsentitel() {
    std::string out;
    for (const Title& t : Titles)
        out += igxText(t.x, t.y, "120px", "100",
                       "Q" + svgtext::Span("font-size=\"60px\"  font-weight=\"60\" dx=\"-5\"", t.subscript));
    return out;
}

std::string Zeichne_Prozente(IGX_art art) {
    std::string out;
    for (const PanelLabels& panel : kFractionLabels) {
        if (panel.art != art)
            continue;
        for (const FractionLabel& label : panel.labels)
            if (!label.text.empty())
                out += igxText(label.x, panel.y, "35px", "40", label.text) + '\r';
    }
    return out;
}

std::string Zeichne_Punkt(IGX_art art, double qAlb, double qIg, int size) {
    const std::optional<int> end = guideEnd(art);
    if (!end)
        return {};
    const std::optional<MarkerPlace> place = markerPlace(art, qAlb, qIg);
    if (!place)
        return {};
    const std::int64_t X = place->X, Y = place->Y;
    const std::int64_t h = size / 2;
    const double L = X - h, R = X + h, T = Y - h, B = Y + h;

    IgxPath guide;
    guide.add(kGuideStartX, Y);
    guide.add(X, Y);
    guide.add(X, *end);
    IgxPath marker;
    for (const auto& [x, y] :
         std::array<std::pair<double, double>, 5>{{{L, T}, {R, T}, {R, B}, {L, B}, {L, T}}})
        marker.add(x, y);
    std::string out = guide.element("none", "rgb(0,0,0)", "10") + marker.element("black", "rgb(0,0,0)", "10");
    if (place->offScale())
        out += offScaleMark(*place, h);
    return out;
}

} // namespace csf
