// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing numbers the way the boxes show them, without the C library's locale.
#include "vexa_diagram/vexa_numbers.h"

#include <charconv>
#include <cmath>

namespace vexa {

double boxNumber(std::string_view text, char decimalSeparator) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) < 33)
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) < 33)
        text.remove_suffix(1);
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    std::string plain(text);
    for (char& c : plain) {
        if (c == decimalSeparator)
            c = '.';
        else if (c == '.')
            return 0; // a point is no number where the separator is another character
    }
    double value = 0;
    const char* end = plain.data() + plain.size();
    const auto result = std::from_chars(plain.data(), end, value, std::chars_format::general);
    if (plain.empty() || result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        return 0;
    return value;
}

std::string generalNumber(double value, char decimalSeparator) {
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    std::string text(buffer, result.ptr);
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.') {
            out += decimalSeparator;
        } else if (c == 'e') {
            // "1e-06" is written "1E-6", "2e+20" is written "2E20".
            out += 'E';
            std::size_t j = i + 1;
            if (text[j] == '-')
                out += text[j];
            if (text[j] == '-' || text[j] == '+')
                ++j;
            while (j + 1 < text.size() && text[j] == '0')
                ++j;
            out.append(text, j);
            break;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace vexa
