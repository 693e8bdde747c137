// SPDX-License-Identifier: GPL-3.0-or-later
// Position and off-scale mark of the patient's marker in the Ig(X) Sorelgram.
#include "csf_app/diagrams/igx_marker.h"

#include "csf_app/calc/quotients.h"
#include "csf_app/diagrams/igx_geometry.h"
#include "csf_app/diagrams/igx_path.h"
#include "vexa_diagram/off_scale_arrow.h"
#include "vexa_diagram/svg_text.h"

namespace csf {
namespace {
constexpr int kPanelHeight = 1100;
} // namespace

std::optional<MarkerPlace> markerPlace(IGX_art art, double qAlb, double qIg) {
    if (!isPresent(qAlb) || !isPresent(qIg))
        return std::nullopt;
    MarkerPlace p;
    p.X = svgtext::Round(wert_dot_x(qAlb, art)); // below 1.5 already on the clamp position
    p.Y = svgtext::Round(wert_dot_y(qIg, art));
    if (qAlb < kMarkerLowestAlb)
        p.offX = -1;
    if (qAlb > kMarkerHighestAlb) {
        p.X = svgtext::Round(wert_dot_x(kMarkerHighestAlb, art));
        p.offX = 1;
    }
    const std::int64_t top = offsetOf(art) + 50 - kPanelHeight;
    if (p.Y < top) {
        p.Y = top;
        p.offY = -1;
    }
    if (qIg < kMarkerLowestIg) {
        p.Y = svgtext::Round(wert_dot_y(kMarkerLowestIg, art));
        p.offY = 1;
    }
    return p;
}

std::string offScaleMark(const MarkerPlace& place, std::int64_t h) {
    const auto corners = svgtext::offScaleArrow(place.X, place.Y, h, place.offX, place.offY);
    IgxPath arrow;
    for (const auto& corner : corners)
        arrow.add(static_cast<double>(corner.x), static_cast<double>(corner.y));
    arrow.add(static_cast<double>(corners[0].x), static_cast<double>(corners[0].y));
    return arrow.element("white", "white", "2");
}

} // namespace csf
