#include "cell_text.h"

#include "workbook_limits.h"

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
