// SPDX-License-Identifier: GPL-3.0-or-later
#include "typed_number/typed_number.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace typed {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// The parts of [sign] digits [separator digits] [e [sign] digits] with at least one mantissa digit.
struct NumberText {
    bool negative = false;
    std::string whole;    // digits before the separator
    char separator = 0;   // ',' or '.', 0 when there is none
    std::string fraction; // digits after the separator
    std::string exponent; // "e-3", empty when there is none

    // The text with a point as its decimal separator, as from_chars reads it.
    std::string pointText() const {
        std::string out;
        if (negative)
            out.push_back('-');
        out.append(whole);
        if (separator) {
            out.push_back('.');
            out.append(fraction);
        }
        out.append(exponent);
        return out;
    }
};

bool split(std::string_view s, NumberText& out) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        out.negative = s[i++] == '-';
    for (; i < s.size() && isDigit(s[i]); ++i)
        out.whole += s[i];
    if (i < s.size() && (s[i] == '.' || s[i] == ',')) {
        out.separator = s[i++];
        for (; i < s.size() && isDigit(s[i]); ++i)
            out.fraction += s[i];
    }
    if (out.whole.empty() && out.fraction.empty())
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        out.exponent.push_back('e');
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            out.exponent += s[i++];
        const std::size_t digitsFrom = out.exponent.size();
        for (; i < s.size() && isDigit(s[i]); ++i)
            out.exponent += s[i];
        if (out.exponent.size() == digitsFrom)
            return false;
    }
    return i == s.size();
}

bool hasNonZeroDigit(const std::string& digits) {
    return digits.find_first_not_of('0') != std::string::npos;
}

// "write 1200 or 1,2" for "1.200" (and "write 1200 or 1.2" for "1,200"): the digits as one whole
// number, or the decimal with the separator that does not group thousands.
std::string ambiguityHint(const NumberText& n) {
    const char decimal = n.separator == '.' ? ',' : '.';
    std::string fraction = n.fraction;
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    std::string hint = "write ";
    if (n.negative)
        hint.push_back('-');
    hint.append(n.whole).append(n.fraction).append(" or ");
    if (n.negative)
        hint.push_back('-');
    hint.append(n.whole);
    if (!fraction.empty())
        hint.append(1, decimal).append(fraction);
    return hint;
}

char groupingCharacter(DigitGrouping grouping) {
    switch (grouping) {
    case DigitGrouping::Point:
        return '.';
    case DigitGrouping::Comma:
        return ',';
    case DigitGrouping::Other:
        break;
    }
    return 0;
}

} // namespace

DigitGrouping digitGroupingOf(std::string_view separator) {
    if (separator == ".")
        return DigitGrouping::Point;
    if (separator == ",")
        return DigitGrouping::Comma;
    return DigitGrouping::Other;
}

TypedNumber readTypedNumber(std::string_view text, DigitGrouping grouping) {
    text = trimmed(text);
    if (text.empty())
        return {};
    NumberText parts;
    if (!split(text, parts))
        return {Reading::NotANumber, 0, {}};
    if (parts.separator != 0 && parts.separator == groupingCharacter(grouping) &&
        parts.fraction.size() == 3 && parts.exponent.empty() && hasNonZeroDigit(parts.whole))
        return {Reading::Ambiguous, 0, ambiguityHint(parts)};

    const std::string number = parts.pointText();
    double value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Beyond a double: the sign of the exponent tells a huge magnitude from a tiny one.
        const bool tiny = parts.exponent.find('-') != std::string::npos;
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        if (parts.negative)
            value = -value;
    } else if (ec != std::errc() || end != number.data() + number.size()) {
        return {Reading::NotANumber, 0, {}};
    }
    return {Reading::Number, value, {}};
}

} // namespace typed
