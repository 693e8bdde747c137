// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/workbook/cell_text.h"

#include "cohort_stats/core/workbook/workbook_limits.h"

#include <charconv>
#include <cmath>

namespace cohort {

std::optional<double> parseNumber(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    const char first = text.front();
    if (first != '-' && first != '.' && (first < '0' || first > '9'))
        return std::nullopt;
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool isShortestNumberText(std::string_view text) {
    // Up to 15 significant digits a decimal reads back to a double whose shortest form has the
    // very same digits; formatNumber() writes such a double in fixed notation when it lies from
    // 1e-15 up to below 1e15, which the digits tell.
    constexpr std::size_t kSafeDigits = 15;
    std::size_t i = text.starts_with('-') ? 1 : 0;
    const std::size_t intStart = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i;
    const std::size_t intEnd = i;
    if (intEnd == intStart || (text[intStart] == '0' && intEnd - intStart > 1))
        return false;
    std::size_t fracEnd = intEnd;
    if (i < text.size()) {
        if (text[i] != '.')
            return false;
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        fracEnd = i;
        if (i != text.size() || fracEnd == intEnd + 1 || text[fracEnd - 1] == '0')
            return false;
    }
    const std::string_view digits = text.substr(intStart, intEnd - intStart);
    const std::string_view fraction = fracEnd > intEnd ? text.substr(intEnd + 1, fracEnd - intEnd - 1) : "";
    if (digits == "0") {
        // 0.000ddd: at most 14 zeros after the point (from 1e-15), at most 15 digits after them.
        const auto inFraction = fraction.find_first_not_of('0');
        if (inFraction == std::string_view::npos)
            return text == "0";
        return inFraction < kSafeDigits && fraction.size() - inFraction <= kSafeDigits;
    }
    // A whole part of at most 15 digits is below 1e15; the digits past the last non-zero one of a
    // whole number are not significant.
    const std::size_t significant =
        fraction.empty() ? digits.find_last_not_of('0') + 1 : digits.size() + fraction.size();
    return digits.size() <= kSafeDigits && significant <= kSafeDigits;
}

std::optional<std::size_t> parseIndex(std::string_view text, std::size_t max) {
    std::size_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() || value > max)
        return std::nullopt;
    return value;
}

std::optional<CellPosition> parseCellReference(std::string_view reference) {
    CellPosition position;
    std::size_t i = 0;
    std::size_t column = 0;
    for (; i < reference.size() && i < 4; ++i) {
        char c = reference[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z')
            break;
        column = column * 26 + static_cast<std::size_t>(c - 'A' + 1);
    }
    if (i == 0 || column > limits::kMaxColumns)
        return std::nullopt;
    position.col = column - 1;
    const std::string_view digits = reference.substr(i);
    if (!digits.empty()) {
        const auto row = parseIndex(digits, limits::kMaxRows);
        if (!row || *row == 0)
            return std::nullopt;
        position.row = *row - 1;
    }
    return position;
}

} // namespace cohort
