#include "text_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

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

TEST(Utf8Prefix, CutsWholeCharacters) {
    EXPECT_EQ(utf8Prefix("Gruppe Ärzte A", 8), "Gruppe Ä");
    EXPECT_EQ(utf8Prefix("short", 10), "short");
    EXPECT_EQ(utf8Prefix("äöü", 2), "äö");
}

} // namespace
} // namespace cohort
