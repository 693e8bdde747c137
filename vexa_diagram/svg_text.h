// SPDX-License-Identifier: GPL-3.0-or-later
// A small writer for the SVG elements of the Sorelgram documents: integer coordinates, paths and
// the nested text elements. Numbers are written locale-free.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace svgtext {

// Nearest integer, ties to the even neighbour.
std::int64_t Round(double value);
// Decimal integer: no grouping, a minus sign when negative.
std::string Int(std::int64_t value);
void appendInt(std::string& out, std::int64_t value);
// "x,y"
void appendPoint(std::string& out, std::int64_t x, std::int64_t y);

// "M x1,y1 L x2,y2" (blankAfterM) or "Mx1,y1 L x2,y2".
std::string lineD(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                  bool blankAfterM = true);

// <path fill=".." stroke=".." stroke-width=".." stroke-linejoin="round" d=".."/>
std::string Path(std::string_view fill, std::string_view stroke, std::string_view width, std::string_view d);

// Where and how a text element is written.
struct TextSpec {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::string_view fontSize;
    std::string_view fontWeight;
    std::string_view fontStretch;        // written after the weight when not empty
    std::string_view anchor;             // text-anchor, left out when empty
    bool blankBeforePositionEnd = false; // a blank before the '>' of the position span
};

// <text class="TextShape"><tspan class="TextParagraph" ...><tspan class="TextPosition" x y ...>
// <tspan fill="rgb(0,0,0)" stroke="none">content</tspan></tspan></tspan></text>, without line breaks.
std::string Text(const TextSpec& style, std::string_view content);
// <tspan attributes>content</tspan>: a nested span (subscript, superscript).
std::string Span(std::string_view attributes, std::string_view content);

} // namespace svgtext
