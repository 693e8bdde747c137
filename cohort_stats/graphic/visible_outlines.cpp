// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/graphic/visible_outlines.h"

#include "vexa_diagram/vexa_show_point.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace cohort {

namespace {

constexpr std::string_view kStrokeWidth = "stroke-width:";

// Width and height of the document's view box ("0 0 12000 22000"), or nothing.
bool viewBoxSize(std::string_view document, double& width, double& height) {
    constexpr std::string_view key = "viewBox=\"";
    const std::size_t start = document.find(key);
    if (start == std::string_view::npos) {
        return false;
    }
    const char* p = document.data() + start + key.size();
    const char* end = document.data() + document.size();
    double values[4] = {};
    for (double& value : values) {
        while (p < end && *p == ' ') {
            ++p;
        }
        const auto [next, ec] = std::from_chars(p, end, value);
        if (ec != std::errc()) {
            return false;
        }
        p = next;
    }
    width = values[2];
    height = values[3];
    return width > 0 && height > 0;
}

// Where the sample symbols begin: after the line of the last reference curve (each has a dash pattern).
std::size_t symbolsStart(std::string_view document) {
    const std::size_t lastCurve = document.rfind("stroke-dasharray");
    if (lastCurve == std::string_view::npos) {
        return 0;
    }
    const std::size_t lineEnd = document.find('\n', lastCurve);
    return lineEnd == std::string_view::npos ? document.size() : lineEnd;
}

} // namespace

std::string withVisibleOutlines(std::string_view svgDocument, int width, int height) {
    std::string document(svgDocument);
    double boxWidth = 0;
    double boxHeight = 0;
    if (width <= 0 || height <= 0 || !viewBoxSize(svgDocument, boxWidth, boxHeight)) {
        return document;
    }
    const double unitsPerPixel = 1 / std::min(width / boxWidth, height / boxHeight);
    const std::string_view open = vexa::kOpenStyle;
    const std::size_t widthAt = open.find(kStrokeWidth) + kStrokeWidth.size();
    const std::size_t widthEnd = open.find(';', widthAt);
    double styleWidth = 0;
    std::from_chars(open.data() + widthAt, open.data() + widthEnd, styleWidth);
    if (styleWidth >= unitsPerPixel) {
        return document;
    }
    const std::string widened = std::string(open.substr(0, widthAt)) +
                                std::to_string(static_cast<long long>(std::ceil(unitsPerPixel))) +
                                std::string(open.substr(widthEnd));
    for (std::size_t at = document.find(open, symbolsStart(document)); at != std::string::npos;
         at = document.find(open, at + widened.size())) {
        document.replace(at, open.size(), widened);
    }
    return document;
}

} // namespace cohort
