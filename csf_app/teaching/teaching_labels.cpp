// Placing the labels of the teaching markers.
#include "teaching_labels.h"

#include <algorithm>
#include <array>

namespace csf {
namespace {

constexpr std::int64_t Gap = Marker_Radius + 10;  // from the marker's centre to the label
constexpr std::int64_t Char_Width = 30;           // of the 50px bold label font, generously
constexpr std::int64_t Ascent = 38;               // digits and letters above the baseline
constexpr std::int64_t Descent = 4;
constexpr std::int64_t Baseline_Below_Centre = 17;  // centres the digits on the marker

bool intersects(const Label_Box& a, const Label_Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool inside(const Label_Box& box, const Label_Box& frame) {
    return box.left >= frame.left && box.right <= frame.right && box.top >= frame.top && box.bottom <= frame.bottom;
}

Label_Box marker_box(const Marker_Centre& m) {
    return {m.x - Marker_Radius, m.y - Marker_Radius, m.x + Marker_Radius, m.y + Marker_Radius};
}

Label_Place place(std::int64_t x, std::int64_t y, std::string_view anchor, std::int64_t width) {
    const std::int64_t left = anchor == "start" ? x : anchor == "end" ? x - width : x - width / 2;
    return {x, y, anchor, {left, y - Ascent, left + width, y + Descent}};
}

}  // namespace

Label_Place Place_Label(const Marker_Centre& c, std::size_t chars, const Label_Box& frame,
                        std::span<const Marker_Centre> markers, std::vector<Label_Box>& taken) {
    const std::int64_t width = Char_Width * static_cast<std::int64_t>(chars);
    const std::array<Label_Place, 4> candidates = {
        place(c.x + Gap, c.y + Baseline_Below_Centre, "start", width),
        place(c.x - Gap, c.y + Baseline_Below_Centre, "end", width),
        place(c.x, c.y - Gap, "middle", width),
        place(c.x, c.y + Gap + Ascent, "middle", width),
    };
    const auto free = [&](const Label_Place& p) {
        return inside(p.box, frame) &&
               std::none_of(markers.begin(), markers.end(), [&](const Marker_Centre& m) { return intersects(p.box, marker_box(m)); }) &&
               std::none_of(taken.begin(), taken.end(), [&](const Label_Box& b) { return intersects(p.box, b); });
    };
    const auto chosen = std::find_if(candidates.begin(), candidates.end(), free);
    const Label_Place result = chosen != candidates.end() ? *chosen : candidates.front();
    taken.push_back(result.box);
    return result;
}

}  // namespace csf
