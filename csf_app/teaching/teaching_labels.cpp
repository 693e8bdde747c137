// SPDX-License-Identifier: GPL-3.0-or-later
// Placing the labels of the teaching markers.
#include "csf_app/teaching/teaching_labels.h"

#include <algorithm>
#include <array>
#include <limits>

namespace csf {
namespace {

constexpr std::int64_t Gap = kMarkerRadius + 10;   // from the marker's centre to the label
constexpr std::int64_t Corner = kMarkerRadius + 4; // corner places start clear of the marker
constexpr std::int64_t Further = 20;               // the second ring of places
constexpr std::int64_t kCharWidth = 30;            // of the 50px bold label font, generously
constexpr std::int64_t Ascent = 38;                // digits and letters above the baseline
constexpr std::int64_t Descent = 4;
constexpr std::int64_t kBaselineBelowCentre = 17; // centres the digits on the marker
constexpr std::int64_t kLineClearance = 6;        // lines are drawn up to 10 units wide

// What covering one obstacle costs when no place is free; a label nearer to another marker than
// to its own would be read as that marker's.
constexpr int kMarkerCost = 100, kLabelCost = 100, kAmbiguousCost = 50, kTextCost = 10, kLineCost = 1;

bool intersects(const LabelBox& a, const LabelBox& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool inside(const LabelBox& box, const LabelBox& frame) {
    return box.left >= frame.left && box.right <= frame.right && box.top >= frame.top &&
           box.bottom <= frame.bottom;
}

bool nearBox(const MarkerCentre& p, const LabelBox& b) {
    return p.x > b.left - kLineClearance && p.x < b.right + kLineClearance && p.y > b.top - kLineClearance &&
           p.y < b.bottom + kLineClearance;
}

// Square of the distance from a point to the nearest point of a box.
std::int64_t distance2(const MarkerCentre& p, const LabelBox& b) {
    const std::int64_t dx = std::max({b.left - p.x, std::int64_t{0}, p.x - b.right});
    const std::int64_t dy = std::max({b.top - p.y, std::int64_t{0}, p.y - b.bottom});
    return dx * dx + dy * dy;
}

LabelBox markerBox(const MarkerCentre& m) {
    return {m.x - kMarkerRadius, m.y - kMarkerRadius, m.x + kMarkerRadius, m.y + kMarkerRadius};
}

LabelPlace place(std::int64_t x, std::int64_t y, std::string_view anchor, std::int64_t width) {
    const std::int64_t left = anchor == "start" ? x : anchor == "end" ? x - width : x - width / 2;
    return {x, y, anchor, {left, y - Ascent, left + width, y + Descent}};
}

// The eight places around the marker, moved out by the given distance.
std::array<LabelPlace, 8> ring(const MarkerCentre& c, std::int64_t out, std::int64_t width) {
    const std::int64_t baseline = c.y + kBaselineBelowCentre;
    return {
        place(c.x + Gap + out, baseline, "start", width),
        place(c.x - Gap - out, baseline, "end", width),
        place(c.x, c.y - Gap - out, "middle", width),
        place(c.x, c.y + Gap + Ascent + out, "middle", width),
        place(c.x + Corner + out, c.y - Corner - Descent - out, "start", width),
        place(c.x + Corner + out, c.y + Corner + Ascent + out, "start", width),
        place(c.x - Corner - out, c.y - Corner - Descent - out, "end", width),
        place(c.x - Corner - out, c.y + Corner + Ascent + out, "end", width),
    };
}

int cost(const MarkerCentre& own, const LabelBox& box, const LabelObstacles& o,
         const std::vector<LabelBox>& taken) {
    const auto count = [&](const auto& items, auto hits) {
        return static_cast<int>(std::count_if(items.begin(), items.end(), hits));
    };
    const std::int64_t ownDistance = distance2(own, box);
    const bool ambiguous = std::any_of(o.markers.begin(), o.markers.end(), [&](const MarkerCentre& m) {
        return (m.x != own.x || m.y != own.y) && distance2(m, box) <= ownDistance;
    });
    const bool onLine = std::any_of(o.linePoints.begin(), o.linePoints.end(),
                                    [&](const MarkerCentre& p) { return nearBox(p, box); });
    return kMarkerCost *
               count(o.markers, [&](const MarkerCentre& m) { return intersects(box, markerBox(m)); }) +
           kLabelCost * count(taken, [&](const LabelBox& b) { return intersects(box, b); }) +
           kTextCost * count(o.texts, [&](const LabelBox& b) { return intersects(box, b); }) +
           (ambiguous ? kAmbiguousCost : 0) + (onLine ? kLineCost : 0);
}

} // namespace

LabelPlace placeLabel(const MarkerCentre& c, std::size_t chars, const LabelBox& frame,
                      const LabelObstacles& obstacles, std::vector<LabelBox>& taken) {
    const std::int64_t width = kCharWidth * static_cast<std::int64_t>(chars);
    std::vector<LabelPlace> candidates;
    for (const std::int64_t out : {std::int64_t{0}, Further})
        for (const LabelPlace& p : ring(c, out, width))
            candidates.push_back(p);

    LabelPlace best = candidates.front();
    int bestCost = std::numeric_limits<int>::max();
    for (const LabelPlace& p : candidates) {
        if (!inside(p.box, frame))
            continue;
        const int n = cost(c, p.box, obstacles, taken);
        if (n < bestCost) {
            best = p;
            bestCost = n;
        }
        if (n == 0)
            break;
    }
    taken.push_back(best.box);
    return best;
}

} // namespace csf
