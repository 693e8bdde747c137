// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the Ig(X) tests: the points of path elements.
#pragma once

#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace csf::test {

using Point = std::pair<long, long>;

// The points of the d attribute of one path element.
inline std::vector<Point> pointsOf(const std::string& path) {
    std::vector<Point> points;
    const auto start = path.find(" d=\"");
    const std::string d = path.substr(start, path.find('"', start + 4) - start);
    static const std::regex point(R"((-?\d+),(-?\d+))");
    for (std::sregex_iterator it(d.begin(), d.end(), point), end; it != end; ++it)
        points.emplace_back(std::stol((*it)[1]), std::stol((*it)[2]));
    return points;
}

// Every path element of a text, in order.
inline std::vector<std::string> pathsOf(const std::string& text) {
    std::vector<std::string> paths;
    for (std::size_t at = text.find("<path"); at != std::string::npos; at = text.find("<path", at + 1))
        paths.push_back(text.substr(at, text.find("/>", at) + 2 - at));
    return paths;
}

} // namespace csf::test
