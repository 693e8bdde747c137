// Position and off-scale mark of the patient's marker in the Ig(X) Sorelgram.
#include "igx_marker.h"

#include "igx_geometry.h"
#include "igx_path.h"
#include "quotients.h"
#include "svg_text.h"

#include <cmath>

namespace csf {
namespace {

constexpr int Panel_Height = 1100;

// Arrowhead proportions in half sides of the marker: tip ahead of the centre, base behind it.
constexpr double Arrow_Tip = 0.8;
constexpr double Arrow_Back = 0.64;
constexpr double Arrow_Half_Base = 0.44;

} // namespace

std::optional<Marker_Place> marker_place(IGX_art art, double qAlb, double qIg) {
    if (!isPresent(qAlb) || !isPresent(qIg))
        return std::nullopt;
    Marker_Place p;
    p.X = svgtext::Round(wert_dot_x(qAlb, art)); // below 1.5 already on the clamp position
    p.Y = svgtext::Round(wert_dot_y(qIg, art));
    if (qAlb < Marker_Lowest_Alb)
        p.offX = -1;
    if (qAlb > Marker_Highest_Alb) {
        p.X = svgtext::Round(wert_dot_x(Marker_Highest_Alb, art));
        p.offX = 1;
    }
    const std::int64_t top = Offset_of(art) + 50 - Panel_Height;
    if (p.Y < top) {
        p.Y = top;
        p.offY = -1;
    }
    if (qIg < Marker_Lowest_Ig) {
        p.Y = svgtext::Round(wert_dot_y(Marker_Lowest_Ig, art));
        p.offY = 1;
    }
    return p;
}

std::string off_scale_mark(const Marker_Place& place, std::int64_t h) {
    const double length = std::hypot(place.offX, place.offY);
    const double ux = place.offX / length, uy = place.offY / length; // towards the value
    const double px = -uy, py = ux;                                  // across
    const double X = static_cast<double>(place.X), Y = static_cast<double>(place.Y);
    const double tip = Arrow_Tip * h, back = Arrow_Back * h, half = Arrow_Half_Base * h;
    Igx_Path arrow;
    arrow.add(X + ux * tip, Y + uy * tip);
    arrow.add(X - ux * back + px * half, Y - uy * back + py * half);
    arrow.add(X - ux * back - px * half, Y - uy * back - py * half);
    arrow.add(X + ux * tip, Y + uy * tip);
    return arrow.element("white", "white", "2");
}

} // namespace csf
