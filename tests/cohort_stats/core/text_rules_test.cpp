// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/text_rules.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace cohort {
namespace {

TEST(PointNumber, ReadsOnlyPointDecimalNumbers) {
    struct Case {
        const char* text;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {"0.8", 0.8}, {" 11.89 ", 11.89}, {"+3", 3.0},   {"-2.5e1", -25.0}, {"1e-05", 1e-05},
        {"0,8", {}},  {"n.d.", {}},       {"<1", {}},    {"", {}},          {"1.2.3", {}},
        {"inf", {}},  {"nan", {}},        {"1 000", {}}, {"12abc", {}},     {"+-1", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parsePointNumber(c.text), c.expected) << c.text;
    }
}

TEST(TypedNumber, TakesAPointOrACommaAndRefusesAmbiguousAndHugeNumbersWithTheReason) {
    using typed::DigitGrouping;
    struct Case {
        const char* text;
        DigitGrouping grouping;
        std::optional<double> expected;
        const char* refusal;
    };
    const Case cases[] = {
        {"0.5", DigitGrouping::Other, 0.5, ""},
        {"0,5", DigitGrouping::Point, 0.5, ""},
        {" 11,89 ", DigitGrouping::Other, 11.89, ""},
        {"-2,5", DigitGrouping::Other, -2.5, ""},
        {"1.234", DigitGrouping::Other, 1.234, ""},
        {"1.234", DigitGrouping::Point, {}, "\"1.234\" is ambiguous: write 1234 or 1,234"},
        {"0.500", DigitGrouping::Point, 0.5, ""},
        {"1,234", DigitGrouping::Point, 1.234, ""},
        {"1234", DigitGrouping::Point, 1234.0, ""},
        {"1e6", DigitGrouping::Point, 1e6, ""},
        {"1e308", DigitGrouping::Other, {}, "\"1e308\" is beyond the largest number a cell takes (1000000)"},
        {"-1e400",
         DigitGrouping::Other,
         {},
         "\"-1e400\" is beyond the largest number a cell takes (1000000)"},
        {"1.234,5", DigitGrouping::Other, {}, "\"1.234,5\" is not a number"},
        {"1,234.5", DigitGrouping::Point, {}, "\"1,234.5\" is not a number"},
        {"1,2,3", DigitGrouping::Other, {}, "\"1,2,3\" is not a number"},
        {" n.d. ", DigitGrouping::Other, {}, "\"n.d.\" is not a number"},
        {"inf", DigitGrouping::Other, {}, "\"inf\" is not a number"},
        {"1 000,5", DigitGrouping::Point, {}, "\"1 000,5\" is not a number"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseTypedNumber(c.text, c.grouping), c.expected) << c.text;
        EXPECT_EQ(typedNumberRefusal(c.text, c.grouping), c.refusal) << c.text;
    }
}

TEST(WholeNumber, ReadsOnlyIntegers) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> expected;
    };
    const Case cases[] = {{"3", 3}, {" 7 ", 7}, {"-1", -1}, {"+8", 8}, {"3.0", {}}, {"x", {}}, {"", {}}};
    for (const Case& c : cases) {
        EXPECT_EQ(parseWholeNumber(c.text), c.expected) << c.text;
    }
}

TEST(StoredForm, RoundsThroughTheDecimalText) {
    EXPECT_EQ(roundToDecimals(0.64274, 3), 0.643);
    EXPECT_EQ(roundToDecimals(-0.64251, 3), -0.643);
    EXPECT_EQ(roundToDecimals(13.1449, 2), 13.14);
    EXPECT_EQ(formatShortest(3.1), "3.1");
    EXPECT_EQ(formatShortest(300), "300");
}

// Near halves, at zero, negative, huge and not finite: always the value of the decimal text.
TEST(StoredForm, RoundingEqualsReadingBackTheDecimalText) {
    const auto throughText = [](double value, int decimals) {
        char buffer[400];
        const auto end =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals).ptr;
        double result = 0;
        std::from_chars(buffer, end, result);
        return result;
    };
    std::vector<double> values{0.0005, 1.0005,  2.675,  1.005,   0.125,  -0.125,         2.5,
                               -2.5,   0.0,     -0.0,   -0.0001, 1e-300, 123456789.0125, 1e17,
                               -3e20,  80.3385, 13.145, 0.6425,  1.115,  -1.115};
    for (int i = 0; i < 200000; ++i) {
        values.push_back((i - 100000) * 0.0005); // many exact and inexact halves
        values.push_back(std::ldexp(static_cast<double>(i * 2654435761u % 1000003u), -(i % 40)));
    }
    for (const double value : values) {
        for (const int decimals : {0, 2, 3, 6}) {
            const double expected = throughText(value, decimals);
            const double got = roundToDecimals(value, decimals);
            ASSERT_TRUE(got == expected && std::signbit(got) == std::signbit(expected))
                << value << " to " << decimals << ": " << got << " instead of " << expected;
        }
    }
    EXPECT_TRUE(std::isnan(roundToDecimals(std::nan(""), 3)));
    EXPECT_EQ(roundToDecimals(-INFINITY, 2), -INFINITY);
}

TEST(Utf8Prefix, CutsWholeCharacters) {
    EXPECT_EQ(utf8Prefix("Gruppe Ärzte A", 8), "Gruppe Ä");
    EXPECT_EQ(utf8Prefix("short", 10), "short");
    EXPECT_EQ(utf8Prefix("äöü", 2), "äö");
}

} // namespace
} // namespace cohort
