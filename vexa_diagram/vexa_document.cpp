// SPDX-License-Identifier: GPL-3.0-or-later
// The VEXA Sorelgram document: frame, titles, axes, ticks, labels, reference curves and symbols.
#include "vexa_diagram/vexa_document.h"

#include "memory/huge_pages.h"
#include "vexa_diagram/svg_text.h"
#include "vexa_diagram/vexa_geometry.h"
#include "vexa_diagram/vexa_show_point.h"
#include "vexa_reference/vexa_reference_table.h"

#include <variant>

namespace vexa {
namespace {

using svgtext::appendPoint;
using svgtext::Int;

std::string dashText(const std::vector<int>& dashes) {
    std::string out;
    for (int d : dashes) {
        if (!out.empty())
            out += ',';
        svgtext::appendInt(out, d);
    }
    return out;
}

// A curve as one path element: its first point, then every point again after "L".
std::string curve(const Curve& c) {
    std::string out = "<path fill=\"none\" stroke=\" rgb(0,0,0) \" stroke-width=\"";
    out.append(Int(c.width))
        .append("\" stroke-linejoin=\"round\" stroke-dasharray=\"")
        .append(dashText(c.dashes));
    out.append("\" d=\"M ");
    out.reserve(out.size() + (c.points.size() + 1) * 14);
    auto appendSample = [&out](const Point& p) {
        out += ' ';
        appendPoint(out, p.x, p.y);
        out += ' ';
    };
    appendSample(c.points.front());
    out += "  L ";
    for (const Point& p : c.points) {
        out += ' ';
        appendSample(p);
    }
    out += " \"/>";
    return out;
}

std::string lineElement(const Line& l) {
    return svgtext::Path("none", "rgb(0,0,0)", Int(l.width),
                         svgtext::lineD(l.from.x, l.from.y, l.to.x, l.to.y, l.blankAfterM));
}

std::string spanElement(const LabelSpan& s) {
    std::string attributes = "font-size=\"" + Int(s.fontSize) + "px\"";
    if (s.fontWeight != 0)
        attributes += " font-weight=\"" + Int(s.fontWeight) + "\"";
    if (s.dx != 0)
        attributes += " dx=\"" + std::string(s.dx > 0 ? "+" : "") + Int(s.dx) + "\"";
    if (s.dy != 0)
        attributes += " dy=\"" + Int(s.dy) + "\"";
    return svgtext::Span(attributes, s.text);
}

// A text line: the element followed by one blank.
std::string labelElement(const Label& l) {
    const std::string size = Int(l.fontSize) + "px";
    const std::string weight = Int(l.fontWeight);
    const svgtext::TextSpec style{l.at.x, l.at.y, size, weight, {}, l.anchorEnd ? "end" : ""};
    return svgtext::Text(style, l.span ? l.text + spanElement(*l.span) : l.text) + ' ';
}

std::string frameElement(const Frame& f) {
    std::string points;
    for (const Point& p : f.corners) {
        if (!points.empty())
            points += ' ';
        appendPoint(points, p.x, p.y);
    }
    return "<polyline points=\"" + points + "\" style=\"" + std::string(kOpenStyle) + "\" />";
}

struct ElementWriter {
    std::string operator()(const Frame& f) const { return frameElement(f); }
    std::string operator()(const Line& l) const { return lineElement(l); }
    std::string operator()(const Label& l) const { return labelElement(l); }
};

void addHeader(std::vector<std::string>& lines) {
    const std::string page = Int(kPageMillimetres) + "mm";
    lines.emplace_back("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    lines.emplace_back("<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
                       "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">");
    lines.push_back("<svg width=\"" + page + "\" height=\"" + page + "\" viewBox=\"0 0 " + Int(kViewWidth) +
                    ' ' + Int(kViewHeight) +
                    "\" version=\"1.1\" "
                    "xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                    "stroke-width=\"28.222\" stroke-linejoin=\"round\" xml:space=\"preserve\">");
}

// Calls line(text) for each non-empty line of the symbol text (LF or CR LF line breaks).
template <typename Line> void forEachPointLine(std::string_view points, Line line) {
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
void addLinesBeforePoints(std::vector<std::string>& lines) {
    addHeader(lines);
    for (const BackgroundElement& element : backgroundElements())
        lines.push_back(std::visit(ElementWriter{}, element));
    lines.insert(lines.end(), 4, std::string());
    lines.push_back(Lim_Curve());
    lines.push_back(Mean_Curve());
    lines.push_back(Low_Curve());
}

constexpr std::string_view kClosingLine = "</svg>";

} // namespace

std::string Lim_Curve() {
    return curve(referenceCurves()[I_Lim]);
}
std::string Mean_Curve() {
    return curve(referenceCurves()[I_Mean]);
}
std::string Low_Curve() {
    return curve(referenceCurves()[I_Low]);
}

void BildeGrafik(std::vector<std::string>& Lines, std::string_view Points) {
    Lines.clear();
    addLinesBeforePoints(Lines);
    forEachPointLine(Points, [&Lines](std::string_view line) { Lines.emplace_back(line); });
    Lines.emplace_back(kClosingLine);
}

std::string documentText(const std::vector<std::string>& Lines) {
    std::size_t size = 0;
    for (const auto& line : Lines)
        size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (const auto& line : Lines)
        text.append(line).append("\r\n");
    return text;
}

std::string sorelgramText(std::string_view Points) {
    return sorelgramText(Points.size(), [Points](std::string& text) {
        forEachPointLine(Points, [&text](std::string_view line) { text.append(line).append("\r\n"); });
    });
}

std::string sorelgramText(std::size_t symbolBytes, const std::function<void(std::string&)>& writeSymbols) {
    std::vector<std::string> lines;
    addLinesBeforePoints(lines);
    std::string text = documentText(lines);
    text.reserve(text.size() + symbolBytes + kClosingLine.size() + 2);
    memory::adviseHugePages(text.data(), text.capacity());
    writeSymbols(text);
    text.append(kClosingLine).append("\r\n");
    return text;
}

} // namespace vexa
