// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop_access/colour_contrast.h"

#include <algorithm>
#include <cmath>

namespace a11y {

namespace {

double channel(int value) {
    const double c = std::clamp(value, 0, 255) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

int mix(int a, int b, double t) {
    return static_cast<int>(std::lround(a + (b - a) * t));
}

Rgb mix(Rgb a, Rgb b, double t) {
    return {mix(a.red, b.red, t), mix(a.green, b.green, t), mix(a.blue, b.blue, t)};
}

} // namespace

double relativeLuminance(Rgb colour) {
    return 0.2126 * channel(colour.red) + 0.7152 * channel(colour.green) + 0.0722 * channel(colour.blue);
}

double contrastRatio(Rgb a, Rgb b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgb blend(Rgb over, double opacity, Rgb background) {
    return mix(background, over, std::clamp(opacity, 0.0, 1.0));
}

Rgb readableTowards(Rgb wanted, Rgb text, Rgb background, double ratio) {
    constexpr int kSteps = 20;
    for (int i = 0; i <= kSteps; ++i) {
        const Rgb candidate = mix(wanted, text, static_cast<double>(i) / kSteps);
        if (contrastRatio(candidate, background) >= ratio)
            return candidate;
    }
    return text;
}

} // namespace a11y
