#include "number_boxes.h"

#include <charconv>
#include <limits>
#include <string>

namespace csf {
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

// The text with a point as its decimal separator when it has the form
// [sign] digits [separator digits] [e [sign] digits] with at least one mantissa digit;
// empty otherwise.
std::string plainNumber(std::string_view s) {
    std::string out;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-')
            out += '-';
        ++i;
    }
    int mantissaDigits = 0;
    bool separator = false;
    for (; i < s.size(); ++i) {
        if (isDigit(s[i])) {
            ++mantissaDigits;
            out += s[i];
        } else if ((s[i] == '.' || s[i] == ',') && !separator) {
            separator = true;
            out += '.';
        } else {
            break;
        }
    }
    if (mantissaDigits == 0)
        return {};
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        out += 'e';
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            out += s[i++];
        int exponentDigits = 0;
        for (; i < s.size() && isDigit(s[i]); ++i, ++exponentDigits)
            out += s[i];
        if (exponentDigits == 0)
            return {};
    }
    return i == s.size() ? out : std::string();
}

} // namespace

BoxReading read_box_text(std::string_view text, const BoxRange& range, bool wholeNumbers) {
    text = trimmed(text);
    if (text.empty())
        return {};
    const std::string number = plainNumber(text);
    if (number.empty())
        return {BoxText::NotANumber};
    double v = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), v);
    if (ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: beyond any range, or zero.
        const bool tiny = number.find("e-") != std::string::npos;
        v = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        if (number.front() == '-')
            v = -v;
    } else if (ec != std::errc() || end != number.data() + number.size()) {
        return {BoxText::NotANumber};
    }
    if (wholeNumbers && std::isfinite(v) && v != std::trunc(v))
        return {BoxText::NotWhole};
    const Held held = v < range.min ? Held::AtLowerEnd : v > range.max ? Held::AtUpperEnd : Held::No;
    return {BoxText::Number, range.hold(v) + 0.0, held}; // + 0.0 turns -0 into 0
}

} // namespace csf
