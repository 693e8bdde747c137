// Where the label of a patient's marker goes: beside the marker, clear of the other markers and of
// the labels placed before, inside the panel.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace csf {

// Centre of a patient's marker, in diagram units.
struct Marker_Centre {
    std::int64_t x = 0, y = 0;
};

// A rectangle in diagram units (y grows downwards).
struct Label_Box {
    std::int64_t left = 0, top = 0, right = 0, bottom = 0;
};

// Position and anchor of a label text and the box it covers.
struct Label_Place {
    std::int64_t x = 0, y = 0;  // anchor point on the baseline
    std::string_view anchor;    // "start", "end" or "middle"
    Label_Box box;
};

inline constexpr std::int64_t Marker_Radius = 26;

// Tries right of the marker, left of it, above and below, and takes the first place inside frame
// that covers no marker and no box of taken; right of the marker when none is free. The chosen box
// is added to taken.
Label_Place Place_Label(const Marker_Centre& centre, std::size_t chars, const Label_Box& frame,
                        std::span<const Marker_Centre> markers, std::vector<Label_Box>& taken);

}  // namespace csf
