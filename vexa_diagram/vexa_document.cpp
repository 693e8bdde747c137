// The VEXA Sorelgram document: frame, titles, axes, ticks, labels, reference curves and symbols.
#include "vexa_document.h"

#include "huge_pages.h"
#include "svg_text.h"
#include "vexa_reference_table.h"
#include "vexa_scale.h"
#include "vexa_show_point.h"

#include <array>

namespace vexa {
namespace {

using svgtext::Append_Point;
using svgtext::Int;

constexpr std::int64_t X0 = 2000;  // vertical axis, albumin quotient 1
constexpr std::int64_t Y0 = 20000; // horizontal axis, VEXA quotient 1.9
constexpr std::int64_t Label_Shift = 100;

// The curve of one kind of the VEXA row, as one path element sampled at q = 1 .. 150.
std::string curve(IGX_Typ kind, std::string_view width, std::string_view dasharray) {
    const Curve_Entry& e = i_arr[Row_VEXA][kind];
    auto append_sample = [&e](std::string& out, int q) {
        const Point p = Curve_Point(double(e.a), q, double(e.c));
        out += ' ';
        Append_Point(out, p.x, p.y);
        out += ' ';
    };
    std::string out = "<path fill=\"none\" stroke=\" rgb(0,0,0) \" stroke-width=\"";
    out.append(width).append("\" stroke-linejoin=\"round\" stroke-dasharray=\"").append(dasharray);
    out.append("\" d=\"M ");
    out.reserve(out.size() + 151 * 14);
    append_sample(out, 1);
    out += "  L ";
    for (int q = 1; q <= 150; ++q) {
        out += ' ';
        append_sample(out, q);
    }
    out += " \"/>";
    return out;
}

std::string axis_path(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                      bool blankAfterM = true) {
    return svgtext::Path("none", "rgb(0,0,0)", "80", svgtext::Line_D(x1, y1, x2, y2, blankAfterM));
}

// A text line: the element followed by one blank.
std::string text_line(const svgtext::Text_Spec& style, std::string_view content) {
    return svgtext::Text(style, content) + ' ';
}

std::string unit_mark(std::string_view base) {
    return std::string(base) + svgtext::Span("font-size=\"250px\" dy=\"-100\"", "-3");
}

void add_header(std::vector<std::string>& lines) {
    lines.emplace_back("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    lines.emplace_back("<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
                       "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">");
    lines.emplace_back("<svg width=\"220mm\" height=\"220mm\" viewBox=\"0 0 12000 22000\" version=\"1.1\" "
                       "xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                       "stroke-width=\"28.222\" stroke-linejoin=\"round\" xml:space=\"preserve\">");
}

void add_frame(std::vector<std::string>& lines) {
    const std::int64_t top = Axis_Y(Y0, 0, 2000);
    const std::int64_t right = X_Pos(X0, 150);
    std::string points;
    for (const auto& [x, y] : std::array<std::pair<std::int64_t, std::int64_t>, 5>{
             {{X0, top}, {right, top}, {right, Y0}, {X0, Y0}, {X0, top}}}) {
        if (!points.empty())
            points += ' ';
        Append_Point(points, x, y);
    }
    lines.push_back("<polyline points=\"" + points + "\" style=\"" + std::string(Open_Style) + "\" />");
}

void add_titles(std::vector<std::string>& lines) {
    const std::string_view sub = "font-size=\"500px\" font-weight=\"600\" dx=\"+50\"";
    lines.push_back(text_line({X_Pos(X0, 4), Axis_Y(Y0, 0, 1200), "800px", "600", {}, "end"},
                              "Q" + svgtext::Span(sub, "Kappa")));
    lines.push_back(text_line({X_Pos(X0, 100), Axis_Y(Y0, 0, 2.7), "800px", "600", {}, "end"},
                              "Q" + svgtext::Span(sub, "Alb")));
}

void add_axes(std::vector<std::string>& lines) {
    lines.push_back(axis_path(X0, Axis_Y(Y0, 0, 2000), X0, Y0));
    lines.push_back(axis_path(X0, Y0, X_Pos(X0, 150), Y0, false));
}

struct Tick {
    int value;
    bool long_tick;
    bool labelled;
};

constexpr std::array<Tick, 27> Vertical_Ticks = {{
    {2, false, true},   {3, false, false},  {4, false, false},  {5, false, true},   {6, false, false},
    {7, false, false},  {8, false, false},  {9, false, false},  {10, true, true},   {15, false, false},
    {20, true, true},   {25, false, false}, {30, false, false}, {40, false, false}, {50, true, true},
    {60, false, false}, {70, false, false}, {80, false, false}, {90, false, false}, {100, true, true},
    {150, true, true},  {200, true, true},  {500, true, true},  {800, true, true},  {1000, true, true},
    {1500, true, true}, {2000, true, true},
}};

void add_vertical_ticks(std::vector<std::string>& lines) {
    for (const Tick& t : Vertical_Ticks) {
        const std::int64_t y = Axis_Y(Y0, 0, t.value);
        lines.push_back(axis_path(X0, y, t.long_tick ? 1700 : 1800, y));
        if (!t.labelled)
            continue;
        const std::string text = t.value == 1500 ? unit_mark("x 10") : Int(t.value);
        lines.push_back(text_line({1500, Axis_Y(Y0, Label_Shift, t.value), "350px", "400", {}, "end"}, text));
    }
}

constexpr std::array<Tick, 22> Horizontal_Ticks = {{
    {1, true, true},    {2, true, true},    {3, false, false},  {4, false, false},  {5, true, true},
    {6, false, false},  {7, false, false},  {8, false, false},  {9, false, false},  {10, true, true},
    {15, false, false}, {20, true, true},   {27, true, true},   {30, false, false}, {40, false, false},
    {50, true, true},   {60, false, false}, {70, false, false}, {80, false, false}, {90, false, false},
    {100, true, true},  {150, true, true},
}};

// The label of j stands left of its tick by k.
std::int64_t label_indent(int j) {
    return j < 10 ? 100 : j < 100 ? 170 : 250;
}

void add_horizontal_ticks(std::vector<std::string>& lines) {
    constexpr int Unit_Position = 27; // the unit mark stands here, without a tick
    for (const Tick& t : Horizontal_Ticks) {
        const std::int64_t x = X_Pos(X0, t.value);
        if (t.value == 1) {
            const std::int64_t x15 = X_Pos(X0, 1.5);
            lines.push_back(axis_path(x15, Y0, x15, Y0 + 200));
        }
        if (t.labelled) {
            const std::string text = t.value == Unit_Position ? unit_mark("x10") : Int(t.value);
            lines.push_back(text_line({x - label_indent(t.value), 20700, "350px", "400", {}, {}}, text));
        }
        if (t.value != Unit_Position)
            lines.push_back(axis_path(x, Y0, x, Y0 + (t.labelled ? 300 : 200)));
    }
}

// Calls line(text) for each non-empty line of the symbol text (LF or CR LF line breaks).
template <typename Line> void for_each_point_line(std::string_view points, Line line) {
    while (!points.empty()) {
        const auto end = points.find('\n');
        std::string_view text = points.substr(0, end);
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        if (!text.empty())
            line(text);
        if (end == std::string_view::npos)
            break;
        points.remove_prefix(end + 1);
    }
}

// Every line of the document up to the symbols.
void add_lines_before_points(std::vector<std::string>& lines) {
    add_header(lines);
    add_frame(lines);
    add_titles(lines);
    add_axes(lines);
    add_vertical_ticks(lines);
    add_horizontal_ticks(lines);
    lines.insert(lines.end(), 4, std::string());
    lines.push_back(Lim_Curve());
    lines.push_back(Mean_Curve());
    lines.push_back(Low_Curve());
}

constexpr std::string_view Closing_Line = "</svg>";

} // namespace

std::string Lim_Curve() {
    return curve(I_Lim, "80", "");
}
std::string Mean_Curve() {
    return curve(I_Mean, "80", "100,250");
}
std::string Low_Curve() {
    return curve(I_Low, "40", "");
}

void BildeGrafik(std::vector<std::string>& Lines, std::string_view Points) {
    Lines.clear();
    add_lines_before_points(Lines);
    for_each_point_line(Points, [&Lines](std::string_view line) { Lines.emplace_back(line); });
    Lines.emplace_back(Closing_Line);
}

std::string Document_Text(const std::vector<std::string>& Lines) {
    std::size_t size = 0;
    for (const auto& line : Lines)
        size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (const auto& line : Lines)
        text.append(line).append("\r\n");
    return text;
}

std::string Sorelgram_Text(std::string_view Points) {
    return Sorelgram_Text(Points.size(), [Points](std::string& text) {
        for_each_point_line(Points, [&text](std::string_view line) { text.append(line).append("\r\n"); });
    });
}

std::string Sorelgram_Text(std::size_t symbolBytes, const std::function<void(std::string&)>& writeSymbols) {
    std::vector<std::string> lines;
    add_lines_before_points(lines);
    std::string text = Document_Text(lines);
    text.reserve(text.size() + symbolBytes + Closing_Line.size() + 2);
    memory::adviseHugePages(text.data(), text.capacity());
    writeSymbols(text);
    text.append(Closing_Line).append("\r\n");
    return text;
}

} // namespace vexa
