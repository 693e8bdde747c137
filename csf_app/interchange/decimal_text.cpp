// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/interchange/decimal_text.h"

#include <charconv>

namespace interchange {

std::string decimalText(double value) {
    char buffer[64];
    // Fixed notation: HL7 NM admits no exponent. Shortest fixed text of a double fits easily
    // for the values of a record (none beyond 10^6 or below 10^-12).
    std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc())
        result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace interchange
