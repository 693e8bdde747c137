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

} // namespace

bool ratioAbove(double numerator, double denominator, double cutoff) {
    const double ratio = numerator / denominator;
    // Far from the cut-off the binary quotient decides; only near it is the exact decimal needed.
    if (std::abs(ratio - cutoff) > 1e-9 * std::max(std::abs(ratio), std::abs(cutoff))) {
        return ratio > cutoff;
    }
    const Decimal n = shortestDecimal(numerator);
    const Decimal d = shortestDecimal(denominator);
    const Decimal c = shortestDecimal(cutoff);
    // numerator > cutoff × denominator, both sides brought to one power of ten
    const cpp_int product = c.digits * d.digits;
    const int productExponent = c.exponent + d.exponent;
    const int common = std::min(n.exponent, productExponent);
    return scaled(n.digits, n.exponent - common) > scaled(product, productExponent - common);
}

} // namespace cohort_stats
