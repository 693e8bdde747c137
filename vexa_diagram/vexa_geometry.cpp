// SPDX-License-Identifier: GPL-3.0-or-later
// Geometry of the VEXA Sorelgram: background elements, reference curves, symbol corners.
#include "vexa_diagram/vexa_geometry.h"

#include "vexa_reference/vexa_reference_table.h"

namespace vexa {
namespace {

constexpr std::int64_t X0 = 2000;  // vertical axis, albumin quotient 1
constexpr std::int64_t Y0 = 20000; // horizontal axis, VEXA quotient 1.9
constexpr std::int64_t kLabelShift = 100;
constexpr int kAxisWidth = 80;
constexpr int kTitleSize = 800;
constexpr int kTitleWeight = 600;
constexpr int kTickLabelSize = 350;
constexpr int kTickLabelWeight = 400;

Label title(Point at, std::string subscript) {
    return {at,   kTitleSize, kTitleWeight,
            true, "Q",        LabelSpan{std::move(subscript), 500, kTitleWeight, 50, 0}};
}

// "x 10" raised to the power -3: the unit of an axis.
Label unitMark(Point at, std::string base, bool anchorEnd) {
    return {at,        kTickLabelSize,  kTickLabelWeight,
            anchorEnd, std::move(base), LabelSpan{"-3", 250, 0, 0, -100}};
}

Label tickLabel(Point at, int value, bool anchorEnd) {
    return {at, kTickLabelSize, kTickLabelWeight, anchorEnd, std::to_string(value), std::nullopt};
}

Line axisLine(Point from, Point to, bool blankAfterM = true) {
    return {from, to, kAxisWidth, blankAfterM};
}

void addFrame(std::vector<BackgroundElement>& elements) {
    const std::int64_t top = axisY(Y0, 0, 2000);
    const std::int64_t right = X_Pos(X0, 150);
    elements.push_back(Frame{{{X0, top}, {right, top}, {right, Y0}, {X0, Y0}, {X0, top}}});
}

void addTitles(std::vector<BackgroundElement>& elements) {
    elements.push_back(title({X_Pos(X0, 4), axisY(Y0, 0, 1200)}, "Kappa"));
    elements.push_back(title({X_Pos(X0, 100), axisY(Y0, 0, 2.7)}, "Alb"));
}

void addAxes(std::vector<BackgroundElement>& elements) {
    elements.push_back(axisLine({X0, axisY(Y0, 0, 2000)}, {X0, Y0}));
    elements.push_back(axisLine({X0, Y0}, {X_Pos(X0, 150), Y0}, false));
}

struct Tick {
    int value;
    bool longTick;
    bool labelled;
};

constexpr std::array<Tick, 27> kVerticalTicks = {{
    {2, false, true},   {3, false, false},  {4, false, false},  {5, false, true},   {6, false, false},
    {7, false, false},  {8, false, false},  {9, false, false},  {10, true, true},   {15, false, false},
    {20, true, true},   {25, false, false}, {30, false, false}, {40, false, false}, {50, true, true},
    {60, false, false}, {70, false, false}, {80, false, false}, {90, false, false}, {100, true, true},
    {150, true, true},  {200, true, true},  {500, true, true},  {800, true, true},  {1000, true, true},
    {1500, true, true}, {2000, true, true},
}};

void addVerticalTicks(std::vector<BackgroundElement>& elements) {
    constexpr int kUnitPosition = 1500; // its label is the unit mark
    for (const Tick& t : kVerticalTicks) {
        const std::int64_t y = axisY(Y0, 0, t.value);
        elements.push_back(axisLine({X0, y}, {t.longTick ? 1700 : 1800, y}));
        if (!t.labelled)
            continue;
        const Point at{1500, axisY(Y0, kLabelShift, t.value)};
        elements.push_back(t.value == kUnitPosition ? unitMark(at, "x 10", true)
                                                    : tickLabel(at, t.value, true));
    }
}

constexpr std::array<Tick, 22> kHorizontalTicks = {{
    {1, true, true},    {2, true, true},    {3, false, false},  {4, false, false},  {5, true, true},
    {6, false, false},  {7, false, false},  {8, false, false},  {9, false, false},  {10, true, true},
    {15, false, false}, {20, true, true},   {27, true, true},   {30, false, false}, {40, false, false},
    {50, true, true},   {60, false, false}, {70, false, false}, {80, false, false}, {90, false, false},
    {100, true, true},  {150, true, true},
}};

// The label of j stands left of its tick by k.
std::int64_t labelIndent(int j) {
    return j < 10 ? 100 : j < 100 ? 170 : 250;
}

void addHorizontalTicks(std::vector<BackgroundElement>& elements) {
    constexpr int kUnitPosition = 27; // the unit mark stands here, without a tick
    for (const Tick& t : kHorizontalTicks) {
        const std::int64_t x = X_Pos(X0, t.value);
        if (t.value == 1) {
            const std::int64_t x15 = X_Pos(X0, 1.5);
            elements.push_back(axisLine({x15, Y0}, {x15, Y0 + 200}));
        }
        if (t.labelled) {
            const Point at{x - labelIndent(t.value), 20700};
            elements.push_back(t.value == kUnitPosition ? unitMark(at, "x10", false)
                                                        : tickLabel(at, t.value, false));
        }
        if (t.value != kUnitPosition)
            elements.push_back(axisLine({x, Y0}, {x, Y0 + (t.labelled ? 300 : 200)}));
    }
}

Curve curve(IGX_Typ kind, int width, std::vector<int> dashes) {
    const CurveEntry& e = i_arr[RowVexa][kind];
    Curve c{{}, width, std::move(dashes)};
    c.points.reserve(150);
    for (int q = 1; q <= 150; ++q)
        c.points.push_back(Curve_Point(double(e.a), q, double(e.c)));
    return c;
}

} // namespace

const std::vector<BackgroundElement>& backgroundElements() {
    static const std::vector<BackgroundElement> elements = [] {
        std::vector<BackgroundElement> e;
        addFrame(e);
        addTitles(e);
        addAxes(e);
        addVerticalTicks(e);
        addHorizontalTicks(e);
        return e;
    }();
    return elements;
}

const std::array<Curve, 3>& referenceCurves() {
    static const std::array<Curve, 3> curves = {curve(I_Lim, 80, {}), curve(I_Mean, 80, {100, 250}),
                                                curve(I_Low, 40, {})};
    return curves;
}

SymbolBox boxAt(Point p, int size) {
    const std::int64_t h = size / 2;
    const std::int64_t L = p.x - h;
    return {p.x, p.y, h, size, L, L + size, p.y - h, p.y + h};
}

std::array<Point, 3> triangleCorners(const SymbolBox& b, bool apexUp) {
    const std::int64_t apexY = apexUp ? b.T - b.h : b.T + b.h;
    const std::int64_t baseY = apexUp ? b.T + b.h : b.T - b.h;
    return {{{b.X, apexY}, {b.L, baseY}, {b.R, baseY}}};
}

std::array<Point, 5> squareCorners(const SymbolBox& b) {
    const std::int64_t top = b.T - b.h, bottom = b.T + b.h;
    return {{{b.L, top}, {b.R, top}, {b.R, bottom}, {b.L, bottom}, {b.L, top}}};
}

} // namespace vexa
