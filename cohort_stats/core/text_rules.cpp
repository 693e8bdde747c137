// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/text_rules.h"

#include "ascii_text/ascii_case.h"
#include "utf8/utf8.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace cohort {

namespace {

// from_chars does not take a leading '+'; a single one is allowed before the digits.
std::string_view dropPlus(std::string_view text) {
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
        text.remove_prefix(1);
    }
    return text;
}

} // namespace

std::string_view trimBlanks(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string utf8Prefix(std::string_view text, std::size_t count) {
    return std::string(utf8::prefix(text, count));
}

std::optional<double> parsePointNumber(std::string_view text) {
    text = dropPlus(trimBlanks(text));
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> parseTypedNumber(std::string_view text, typed::DigitGrouping grouping) {
    const typed::TypedNumber typed = typed::readTypedNumber(text, grouping);
    if (typed.kind != typed::Reading::Number || !(std::fabs(typed.value) <= kLargestTypedNumber)) {
        return std::nullopt;
    }
    return typed.value;
}

std::string beyondLargestNumberText() {
    return "is beyond the largest number a cell takes (" +
           std::to_string(static_cast<long>(kLargestTypedNumber)) + ")";
}

std::string typedNumberRefusal(std::string_view text, typed::DigitGrouping grouping) {
    const typed::TypedNumber typed = typed::readTypedNumber(text, grouping);
    const std::string quoted = "\"" + std::string(trimBlanks(text)) + "\"";
    switch (typed.kind) {
    case typed::Reading::Number:
        if (std::fabs(typed.value) <= kLargestTypedNumber) {
            return {};
        }
        return quoted + " " + beyondLargestNumberText();
    case typed::Reading::Ambiguous:
        return quoted + " is ambiguous: " + typed.hint;
    case typed::Reading::Empty:
    case typed::Reading::NotANumber:
        break;
    }
    return quoted + " is not a number";
}

std::optional<std::int64_t> parseWholeNumber(std::string_view text) {
    text = dropPlus(trimBlanks(text));
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<bool> readTruthValue(std::string_view text) {
    text = trimBlanks(text);
    const auto is = [text](std::string_view word) { return ascii::equalsIgnoringCase(text, word); };
    for (const std::string_view yes : {"1", "true", "wahr", "yes", "ja", "x"}) {
        if (is(yes)) {
            return true;
        }
    }
    for (const std::string_view no : {"0", "false", "falsch", "no", "nein"}) {
        if (is(no)) {
            return false;
        }
    }
    return std::nullopt;
}

std::string formatShortest(double value) {
    char buffer[32];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, ec == std::errc() ? ptr : buffer);
}

namespace {

// The rounding by the decimal text, exact for every value.
double roundThroughText(double value, int decimals) {
    char buffer[400];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (ec != std::errc()) {
        return value;
    }
    double result = 0;
    std::from_chars(buffer, ptr, result);
    return result;
}

constexpr double kPowersOfTen[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};

} // namespace

// Scaled by an exact power of ten, the value lies within a few units in the last place of the exact
// product; unless that is so near a half that the rounding could go either way, the nearest whole
// number is the one the decimal text rounds to, and its quotient by the power, rounded once by the
// division, is the double that text reads back as. Other values take the text.
double roundToDecimals(double value, int decimals) {
    if (decimals >= 0 && decimals < static_cast<int>(std::size(kPowersOfTen)) && std::isfinite(value)) {
        const double scale = kPowersOfTen[decimals];
        const double scaled = value * scale;
        const double fromHalf = std::fabs(scaled - std::floor(scaled) - 0.5);
        if (std::fabs(scaled) < 1e15 && fromHalf > std::fabs(scaled) * 1e-14 + 1e-9) {
            return std::nearbyint(scaled) / scale;
        }
    }
    return roundThroughText(value, decimals);
}

} // namespace cohort
