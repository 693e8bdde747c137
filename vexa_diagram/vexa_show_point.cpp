// Sample symbols of the VEXA Sorelgram.
#include "vexa_show_point.h"

#include "svg_text.h"
#include "vexa_scale.h"

namespace vexa {
namespace {

using svgtext::Append_Int;
using svgtext::Append_Point;

constexpr std::int64_t Horizontal_Axis_Y = 20000;
constexpr std::int64_t Vertical_Axis_X = 2000;

// Corners of a symbol: X, Y the sample's position, h half the size.
struct Box {
    std::int64_t X, Y, h, S, L, R, T, B;
};

std::string rect(const Box& b, std::string_view style) {
    std::string out = "<rect x=\"";
    Append_Int(out, b.L);
    out += "\" y=\"";
    Append_Int(out, b.T);
    out += "\" rx=\"";
    Append_Int(out, b.R);
    out += "\" ry=\"";
    Append_Int(out, b.B);
    out += "\" width=\"";
    Append_Int(out, b.S);
    out += "\" height=\"";
    Append_Int(out, b.S);
    out.append("\" style=\"").append(style).append("\"/>");
    return out;
}

// Apex at apexY, base corners at baseY.
std::string triangle_points(const Box& b, std::int64_t apexY, std::int64_t baseY) {
    std::string points;
    Append_Point(points, b.X, apexY);
    points += ' ';
    Append_Point(points, b.L, baseY);
    points += ' ';
    Append_Point(points, b.R, baseY);
    return points;
}

std::string filled_triangle(const std::string& points) {
    return "<polygon points=\"" + points + "\"  class=\"triangle\" style=\"" + std::string(Filled_Style) +
           "\"/>";
}

std::string open_triangle(const std::string& points) {
    return "<polygon points=\"" + points + "\" style=\"" + std::string(Open_Style) +
           "\"  class=\"triangle\" />";
}

std::string square(const Box& b, std::string_view style) {
    const std::int64_t top = b.T - b.h, bottom = b.T + b.h;
    std::string points;
    Append_Point(points, b.L, top);
    points += ' ';
    Append_Point(points, b.R, top);
    points += ' ';
    Append_Point(points, b.R, bottom);
    points += ' ';
    Append_Point(points, b.L, bottom);
    points += ' ';
    Append_Point(points, b.L, top);
    return "<polyline points=\"" + points + "\" style=\"" + std::string(style) + "\" />";
}

std::string symbol(const Box& b, int Art, std::string_view Color) {
    switch (Art) {
    case Filled_Circle:
        return rect(b, Color);
    case Open_Circle:
        return rect(b, Open_Style);
    case Filled_Triangle_Up:
        return filled_triangle(triangle_points(b, b.T - b.h, b.T + b.h));
    case Filled_Triangle_Down:
        return filled_triangle(triangle_points(b, b.T + b.h, b.T - b.h));
    case Open_Triangle_Up:
        return open_triangle(triangle_points(b, b.T - b.h, b.T + b.h));
    case Open_Triangle_Down:
        return open_triangle(triangle_points(b, b.T + b.h, b.T - b.h));
    case Filled_Square:
        return square(b, Color);
    case Open_Square:
        return square(b, Open_Style);
    default:
        return {};
    }
}

std::string thin_line(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    return svgtext::Path("none", "rgb(0,0,0)", "20", svgtext::Line_D(x1, y1, x2, y2));
}

} // namespace

std::string ShowPoint(double QVEXA, double QALB, int Groesse, int Art, std::string_view Color, bool Linien) {
    const Point p = Sample_Point(QALB, QVEXA);
    const std::int64_t h = Groesse / 2;
    const std::int64_t L = p.x - h;
    const Box b{p.x, p.y, h, Groesse, L, L + Groesse, p.y - h, p.y + h};
    std::string out = symbol(b, Art, Color);
    if (Linien) {
        out += thin_line(p.x, p.y, p.x, Horizontal_Axis_Y);
        out += thin_line(p.x, p.y, Vertical_Axis_X, p.y);
    }
    return out;
}

} // namespace vexa
