// SPDX-License-Identifier: GPL-3.0-or-later
// Where the label of a patient's marker goes: beside the marker, clear of the other markers, of the
// labels placed before, of the diagram's own texts and lines, inside the panel.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace csf {

// Centre of a patient's marker, in diagram units; also a point of a drawn line.
struct MarkerCentre {
    std::int64_t x = 0, y = 0;
};

// A rectangle in diagram units (y grows downwards).
struct LabelBox {
    std::int64_t left = 0, top = 0, right = 0, bottom = 0;
};

// Position and anchor of a label text and the box it covers.
struct LabelPlace {
    std::int64_t x = 0, y = 0; // anchor point on the baseline
    std::string_view anchor;   // "start", "end" or "middle"
    LabelBox box;
};

// What a label should not cover besides the labels placed before: the markers, the texts of the
// diagram (axis labels, titles) and points along its lines, a few units apart.
struct LabelObstacles {
    std::span<const MarkerCentre> markers;
    std::span<const LabelBox> texts;
    std::span<const MarkerCentre> linePoints;
};

inline constexpr std::int64_t kMarkerRadius = 26;

// Tries right of the marker, left of it, above, below, then the four corners, then the same eight
// places a step further out, and takes the first place inside frame that covers nothing and lies
// nearer to this marker than to any other. When none is free it takes the place inside frame that
// does least harm (covering markers and labels weighs most, then standing nearer to another marker,
// then texts, lines least); right of the marker when no place lies inside frame. The chosen box is
// added to taken.
LabelPlace placeLabel(const MarkerCentre& centre, std::size_t chars, const LabelBox& frame,
                      const LabelObstacles& obstacles, std::vector<LabelBox>& taken);

} // namespace csf
