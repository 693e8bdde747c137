// SPDX-License-Identifier: GPL-3.0-or-later
// Path data of the Ig(X) Sorelgram: "M x,y L x,y x,y ", every point after the L followed by a blank.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace csf {

class IgxPath {
public:
    explicit IgxPath(std::size_t expectedPoints = 4) { d_.reserve(expectedPoints * 10 + 8); }
    // Adds a point; coordinates are rounded to integers, ties to even.
    void add(double x, double y);
    // The path element with fill, stroke and width in that order, then the round line join and d.
    std::string element(std::string_view fill, std::string_view stroke, std::string_view width) const;

private:
    std::string d_ = "M ";
    std::size_t points_ = 0;
};

} // namespace csf
