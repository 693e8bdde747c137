#include "report_numbers.h"

#include <charconv>
#include <cmath>

namespace csf {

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

} // namespace csf
