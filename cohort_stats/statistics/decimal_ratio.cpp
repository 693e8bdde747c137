// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/statistics/decimal_ratio.h"

#include <boost/multiprecision/cpp_int.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace cohort_stats {
namespace {

using boost::multiprecision::cpp_int;

// digits × 10^exponent
struct Decimal {
    cpp_int digits;
    int exponent = 0;
};

// The shortest decimal of a finite `value`, read from its shortest text ("-1.25e-05").
Decimal shortestDecimal(double value) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    const std::string_view all(text, static_cast<std::size_t>(written.ptr - text));
    const std::size_t e = all.find('e');
    const std::string_view number = all.substr(0, e);
    Decimal d;
    if (e != std::string_view::npos) {
        std::from_chars(all.data() + e + 1 + (all[e + 1] == '+' ? 1 : 0), all.data() + all.size(),
                        d.exponent);
    }
    bool afterPoint = false;
    for (char c : number) {
        if (c == '.') {
            afterPoint = true;
        } else if (c != '-') {
            d.digits = d.digits * 10 + (c - '0');
            d.exponent -= afterPoint ? 1 : 0;
        }
    }
    if (value < 0) {
        d.digits = -d.digits;
    }
    return d;
}

cpp_int scaled(const cpp_int& digits, int exponentsAbove) {
    return digits * boost::multiprecision::pow(cpp_int(10), static_cast<unsigned>(exponentsAbove));
}

// a × b as decimals.
Decimal times(const Decimal& a, const Decimal& b) {
    return {a.digits * b.digits, a.exponent + b.exponent};
}

// a > b as decimals.
bool above(const Decimal& a, const Decimal& b) {
    const int common = std::min(a.exponent, b.exponent);
    return scaled(a.digits, a.exponent - common) > scaled(b.digits, b.exponent - common);
}

// Far from the cut-off the binary ratio decides; only near it is the exact decimal needed.
bool clearlyDecided(double ratio, double cutoff) {
    return std::abs(ratio - cutoff) > 1e-9 * std::max(std::abs(ratio), std::abs(cutoff));
}

} // namespace

bool ratioAbove(double numerator, double denominator, double cutoff) {
    return productRatioAbove({numerator, 1, 1}, {denominator, 1}, cutoff);
}

bool productRatioAbove(const std::array<double, 3>& over, const std::array<double, 2>& under, double cutoff) {
    const double ratio = over[0] * over[1] * over[2] / (under[0] * under[1]);
    if (clearlyDecided(ratio, cutoff)) {
        return ratio > cutoff;
    }
    const Decimal n =
        times(times(shortestDecimal(over[0]), shortestDecimal(over[1])), shortestDecimal(over[2]));
    const Decimal d = times(shortestDecimal(under[0]), shortestDecimal(under[1]));
    // numerator > cutoff × denominator
    return above(n, times(shortestDecimal(cutoff), d));
}

} // namespace cohort_stats
