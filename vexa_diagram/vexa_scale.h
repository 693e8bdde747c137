// SPDX-License-Identifier: GPL-3.0-or-later
// Coordinates of the VEXA Sorelgram: logarithmic albumin axis (x) and VEXA axis (y).
// The plot area runs from x 2000 (albumin quotient 1) to 10511 (150) and from y 20000 (VEXA quotient 1.9)
// up to 7182 (2000). Quotients must be positive; the callers guard that.
#pragma once

#include <cstdint>
#include <string>

namespace vexa {

// Diagram units per decade of the albumin quotient: 9000 / log10(200).
extern const double XS;
// Diagram units per decade of the VEXA quotient: 0.7 * 20000 / log10(2000).
extern const double YS;
// Round(log10(1.9) * YS) = 1182: the VEXA quotient 1.9 lies on the horizontal axis.
extern const std::int64_t YOFF;

struct Point {
    std::int64_t x = 0;
    std::int64_t y = 0;
    bool operator==(const Point&) const = default;
};

double X_Log(double q);
double Y_Log(double q);
// base + Round(X_Log(q)).
std::int64_t X_Pos(std::int64_t base, double q);
// The axis y of q: base + YOFF - Round(Y_Log(q)), as decimal text.
std::string Y_Pos(std::int64_t base, double q);
// base + YOFF + shift - Round(Y_Log(q)).
std::int64_t axisY(std::int64_t base, std::int64_t shift, double q);
// axisY(base, shift, q) as decimal text.
std::string Y_Label(std::int64_t base, std::int64_t shift, double q);
// Point of the curve a*sqrt(q^2 + 33) - c: x rounded, y truncated; (0, 0) when q is not positive.
Point Curve_Point(double a, double q, double c);
// Position of a sample: x rounded, y truncated, as for the curve points. Throws std::domain_error
// when a quotient is not a positive finite number.
Point samplePoint(double qAlb, double qVexa);

} // namespace vexa
