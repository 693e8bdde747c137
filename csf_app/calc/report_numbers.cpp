// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/calc/report_numbers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <utility>

namespace csf {

namespace {

// A decimal as digits × 10^exponent, the digits at most 17 long.
struct Decimal {
    __int128 digits = 0;
    int exponent = 0;
};

Decimal decimalOf(double value) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    Decimal d;
    int fractionDigits = 0;
    bool inFraction = false;
    const char* p = buffer;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    for (; p != end && *p != 'e'; ++p) {
        if (*p == '.') {
            inFraction = true;
            continue;
        }
        d.digits = d.digits * 10 + (*p - '0');
        fractionDigits += inFraction ? 1 : 0;
    }
    int exponent = 0;
    if (p != end)
        std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);
    d.exponent = exponent - fractionDigits;
    if (negative)
        d.digits = -d.digits;
    return d;
}

// a × 10^(ea) > b × 10^(eb) for |a|, |b| below 10^34. A side scaled past 10^35 is the larger,
// since the other side stays below 10^34.
bool decimalAbove(__int128 a, int ea, __int128 b, int eb) {
    constexpr __int128 kBeyond = static_cast<__int128>(100000000000000000) * 1000000000000000000;
    while (ea > eb) {
        if (a == 0 || a > kBeyond || -a > kBeyond)
            return a > b;
        a *= 10;
        --ea;
    }
    while (eb > ea) {
        if (b == 0 || b > kBeyond || -b > kBeyond)
            return a > b;
        b *= 10;
        --eb;
    }
    return a > b;
}

// The sum of two decimals; an exponent gap too wide to align keeps the larger term, whose
// neighbour then lies beyond its seventeen digits.
Decimal decimalSum(Decimal a, Decimal b) {
    constexpr __int128 kBeyond = static_cast<__int128>(100000000000000000) * 100000000000000000;
    if (a.exponent < b.exponent)
        std::swap(a, b);
    while (a.exponent > b.exponent) {
        if (a.digits == 0)
            return b;
        if (a.digits > kBeyond || -a.digits > kBeyond)
            return a;
        a.digits *= 10;
        --a.exponent;
    }
    return {a.digits + b.digits, a.exponent};
}

double readBack(const std::string& text) {
    double shown = 0;
    std::from_chars(text.data(), text.data() + text.size(), shown);
    return shown;
}

} // namespace

std::string fixedText(double value, int decimals) {
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string text(buffer, r.ptr);
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

std::string amountText(double mgPerL) {
    return fixedText(mgPerL, std::fabs(mgPerL) < 1 ? 2 : 1);
}

std::string shortestText(double value) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr;
    return std::string(buffer, end);
}

bool decimalRatioAbove(double numerator, double denominator, double cutoff) {
    if (!std::isfinite(numerator) || !std::isfinite(denominator) || !std::isfinite(cutoff))
        return numerator / denominator > cutoff;
    const Decimal n = decimalOf(numerator), d = decimalOf(denominator), c = decimalOf(cutoff);
    // n / d > c  <=>  n > c × d, as d > 0.
    return decimalAbove(n.digits, n.exponent, c.digits * d.digits, c.exponent + d.exponent);
}

bool decimalProductRatioAbove(double a, double b, double c, double d, double e, double cutoff) {
    const double ratio = a * b * c / (d * e);
    for (double v : {a, b, c, d, e, cutoff})
        if (!std::isfinite(v))
            return ratio > cutoff;
    // Far from the cut-off the binary ratio decides; near it the digits are compared exactly,
    // unless they outgrow 128 bits, when the binary ratio decides after all.
    if (std::fabs(ratio - cutoff) > 1e-9 * std::fmax(std::fabs(ratio), std::fabs(cutoff)))
        return ratio > cutoff;
    const Decimal da = decimalOf(a), db = decimalOf(b), dc = decimalOf(c), dd = decimalOf(d),
                  de = decimalOf(e), dk = decimalOf(cutoff);
    __int128 over = 0, under = 0;
    if (__builtin_mul_overflow(da.digits, db.digits, &over) ||
        __builtin_mul_overflow(over, dc.digits, &over) ||
        __builtin_mul_overflow(dk.digits, dd.digits, &under) ||
        __builtin_mul_overflow(under, de.digits, &under))
        return ratio > cutoff;
    return decimalAbove(over, da.exponent + db.exponent + dc.exponent, under,
                        dk.exponent + dd.exponent + de.exponent);
}

bool decimalAboveScaledSum(double value, double factor, double addend, double term, double divisor) {
    for (double v : {value, factor, addend, term, divisor})
        if (!std::isfinite(v))
            return value > factor * (addend + term) / divisor;
    const Decimal v = decimalOf(value), f = decimalOf(factor), d = decimalOf(divisor);
    const Decimal sum = decimalSum(decimalOf(addend), decimalOf(term));
    // v > f × sum / d  <=>  v × d > f × sum, as d > 0.
    return decimalAbove(v.digits * d.digits, v.exponent + d.exponent, f.digits * sum.digits,
                        f.exponent + sum.exponent);
}

std::string sideOfThresholdText(double value, int decimals, double threshold, bool above) {
    constexpr int kMostDecimals = 4;
    std::string text = fixedText(value, decimals);
    const auto readsWrong = [&] {
        const double shown = readBack(text);
        return above ? shown <= threshold : shown > threshold;
    };
    while (decimals < kMostDecimals && readsWrong())
        text = fixedText(value, ++decimals);
    return text;
}

} // namespace csf
