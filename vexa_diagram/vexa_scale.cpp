// SPDX-License-Identifier: GPL-3.0-or-later
// Scale factors and coordinate transform of the VEXA Sorelgram.
#include "vexa_diagram/vexa_scale.h"

#include "vexa_diagram/svg_text.h"

#include <cmath>
#include <stdexcept>

namespace vexa {

const double XS = 9000 / std::log10(200.0);
const double YS = 0.7 * 20000 / std::log10(2000.0);
const std::int64_t YOFF = svgtext::Round(std::log10(1.9) * YS);

namespace {
constexpr std::int64_t kXBase = 2000;
constexpr std::int64_t kYBase = 20000;
} // namespace

double X_Log(double q) {
    return std::log10(q) * XS;
}
double Y_Log(double q) {
    return std::log10(q) * YS;
}

std::int64_t X_Pos(std::int64_t base, double q) {
    return base + svgtext::Round(X_Log(q));
}

std::string Y_Pos(std::int64_t base, double q) {
    return Y_Label(base, 0, q);
}

std::int64_t axisY(std::int64_t base, std::int64_t shift, double q) {
    return base + YOFF + shift - svgtext::Round(Y_Log(q));
}

std::string Y_Label(std::int64_t base, std::int64_t shift, double q) {
    return svgtext::Int(axisY(base, shift, q));
}

Point samplePoint(double qAlb, double qVexa) {
    // A logarithm of zero, a negative or an endless quotient has no coordinate.
    if (!(qAlb > 0 && qVexa > 0 && std::isfinite(qAlb) && std::isfinite(qVexa)))
        throw std::domain_error("No position for the quotients QAlb " + std::to_string(qAlb) + " and QK " +
                                std::to_string(qVexa) + ": both must be positive numbers");
    return {kXBase + svgtext::Round(X_Log(qAlb)),
            kYBase + YOFF - static_cast<std::int64_t>(std::trunc(Y_Log(qVexa)))};
}

Point Curve_Point(double a, double q, double c) {
    if (!(q > 0))
        return {};
    return samplePoint(q, a * std::sqrt(q * q + 33) - c);
}

} // namespace vexa
