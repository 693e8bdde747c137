// SPDX-License-Identifier: GPL-3.0-or-later
// The geometry of the VEXA Sorelgram in diagram units: the page, the background elements in the order
// the document holds them (frame, titles, axes, ticks and labels), the three reference curves and the
// corners of the sample symbols. The SVG writer and every painter draw from these alone.
#pragma once

#include "vexa_diagram/vexa_scale.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vexa {

// The page is a square of kPageMillimetres; the view box (0, 0, kViewWidth, kViewHeight) is fitted
// into it, centred, aspect ratio kept.
inline constexpr int kPageMillimetres = 220;
inline constexpr int kViewWidth = 12000;
inline constexpr int kViewHeight = 22000;

// Outline width of the frame and of every symbol.
inline constexpr int kOutlineWidth = 5;

// The plot frame: a closed line around the plot area, filled white.
struct Frame {
    std::vector<Point> corners; // the first corner repeated at the end
};

// A straight black line (axis or tick).
struct Line {
    Point from;
    Point to;
    int width = 0;
    bool blankAfterM = true; // how the writer spells the path ("M x,y" or "Mx,y")
};

// A part of a label set in another size: a subscript (dx) or superscript (dy), following the text.
struct LabelSpan {
    std::string text;
    int fontSize = 0;
    int fontWeight = 0; // 0: that of the label
    int dx = 0;
    int dy = 0; // negative: raised
};

// A black text line at its baseline; anchored at its end (right-aligned) or its start.
struct Label {
    Point at;
    int fontSize = 0;
    int fontWeight = 0;
    bool anchorEnd = false;
    std::string text;
    std::optional<LabelSpan> span;
};

using BackgroundElement = std::variant<Frame, Line, Label>;

// The frame, titles, axes, ticks and labels, in document order.
const std::vector<BackgroundElement>& backgroundElements();

// A reference curve: its points at the albumin quotients 1 to 150.
struct Curve {
    std::vector<Point> points;
    int width = 0;
    std::vector<int> dashes; // dash and gap lengths; empty: solid
};

// Lim, Mean and Low curve, in document order.
const std::array<Curve, 3>& referenceCurves();

// Corners of a symbol: X, Y the sample's position, h half the size (rounded down), S the size, L and R
// the left and right edge, T and B the top and bottom of the circle's square.
struct SymbolBox {
    std::int64_t X, Y, h, S, L, R, T, B;
};
SymbolBox boxAt(Point position, int size);

// The triangle of a box, apex up or down: apex, then the left and right base corner.
std::array<Point, 3> triangleCorners(const SymbolBox& b, bool apexUp);
// The square of a box as a closed line: top left, top right, bottom right, bottom left, top left.
// It stands half a size higher than the circle.
std::array<Point, 5> squareCorners(const SymbolBox& b);

} // namespace vexa
