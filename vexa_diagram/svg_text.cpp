// SPDX-License-Identifier: GPL-3.0-or-later
// Element writer of the Sorelgram documents.
#include "vexa_diagram/svg_text.h"

#include <charconv>
#include <cmath>

namespace svgtext {

std::int64_t Round(double value) {
    return static_cast<std::int64_t>(std::nearbyint(value));
}

void appendInt(std::string& out, std::int64_t value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

std::string Int(std::int64_t value) {
    std::string out;
    appendInt(out, value);
    return out;
}

void appendPoint(std::string& out, std::int64_t x, std::int64_t y) {
    appendInt(out, x);
    out += ',';
    appendInt(out, y);
}

std::string lineD(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, bool blankAfterM) {
    std::string d = blankAfterM ? "M " : "M";
    appendPoint(d, x1, y1);
    d += " L ";
    appendPoint(d, x2, y2);
    return d;
}

std::string Path(std::string_view fill, std::string_view stroke, std::string_view width, std::string_view d) {
    std::string out;
    out.reserve(d.size() + 100);
    out.append("<path fill=\"").append(fill);
    out.append("\" stroke=\"").append(stroke);
    out.append("\" stroke-width=\"").append(width);
    out.append("\" stroke-linejoin=\"round\" d=\"").append(d).append("\"/>");
    return out;
}

std::string Text(const TextSpec& style, std::string_view content) {
    std::string out = "<text class=\"TextShape\"><tspan class=\"TextParagraph\" "
                      "font-family=\"Liberation Sans, sans-serif\" font-size=\"";
    out.append(style.fontSize).append("\" font-weight=\"").append(style.fontWeight).append("\"");
    if (!style.fontStretch.empty())
        out.append(" font-stretch=\"").append(style.fontStretch).append("\"");
    out.append("><tspan class=\"TextPosition\" x=\"");
    appendInt(out, style.x);
    out.append("\" y=\"");
    appendInt(out, style.y);
    out.append("\"");
    if (!style.anchor.empty())
        out.append(" text-anchor=\"").append(style.anchor).append("\"");
    if (style.blankBeforePositionEnd)
        out += ' ';
    out.append("><tspan fill=\"rgb(0,0,0)\" stroke=\"none\">").append(content);
    out.append("</tspan></tspan></tspan></text>");
    return out;
}

std::string Span(std::string_view attributes, std::string_view content) {
    std::string out = "<tspan ";
    out.append(attributes).append(">").append(content).append("</tspan>");
    return out;
}

} // namespace svgtext
