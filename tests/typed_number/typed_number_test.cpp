// SPDX-License-Identifier: GPL-3.0-or-later
#include "typed_number/typed_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using typed::DigitGrouping;
using typed::Reading;
using typed::readTypedNumber;

struct Case {
    const char* text;
    DigitGrouping grouping;
    Reading kind;
    double value;
    const char* hint;
};

constexpr double kInf = std::numeric_limits<double>::infinity();

const Case kCases[] = {
    {"", DigitGrouping::Point, Reading::Empty, 0, ""},
    {"  \t", DigitGrouping::Other, Reading::Empty, 0, ""},
    {"47,4", DigitGrouping::Point, Reading::Number, 47.4, ""},
    {"47.4", DigitGrouping::Point, Reading::Number, 47.4, ""},
    {" 0,8 ", DigitGrouping::Other, Reading::Number, 0.8, ""},
    {"+5", DigitGrouping::Other, Reading::Number, 5, ""},
    {"-2,5", DigitGrouping::Other, Reading::Number, -2.5, ""},
    {",5", DigitGrouping::Point, Reading::Number, 0.5, ""},
    {"5.", DigitGrouping::Point, Reading::Number, 5, ""},
    {"1e9", DigitGrouping::Point, Reading::Number, 1e9, ""},
    {"2,5E-3", DigitGrouping::Point, Reading::Number, 0.0025, ""},
    // The point followed by three digits is read as a decimal unless the locale groups with it.
    {"1.200", DigitGrouping::Other, Reading::Number, 1.2, ""},
    {"1.200", DigitGrouping::Point, Reading::Ambiguous, 0, "write 1200 or 1,2"},
    {"1.234", DigitGrouping::Point, Reading::Ambiguous, 0, "write 1234 or 1,234"},
    {"-12.000", DigitGrouping::Point, Reading::Ambiguous, 0, "write -12000 or -12"},
    {"0.500", DigitGrouping::Point, Reading::Number, 0.5, ""},
    {"1,234", DigitGrouping::Point, Reading::Number, 1.234, ""},
    {"1.2345", DigitGrouping::Point, Reading::Number, 1.2345, ""},
    {"1.23", DigitGrouping::Point, Reading::Number, 1.23, ""},
    {"1.200e3", DigitGrouping::Point, Reading::Number, 1200, ""},
    {"1234", DigitGrouping::Point, Reading::Number, 1234, ""},
    // Where the comma groups thousands (en_US, en_GB, C) the mirror case is the comma's.
    {"1,200", DigitGrouping::Comma, Reading::Ambiguous, 0, "write 1200 or 1.2"},
    {"1,234", DigitGrouping::Comma, Reading::Ambiguous, 0, "write 1234 or 1.234"},
    {"-12,000", DigitGrouping::Comma, Reading::Ambiguous, 0, "write -12000 or -12"},
    {"1.200", DigitGrouping::Comma, Reading::Number, 1.2, ""},
    {"0,500", DigitGrouping::Comma, Reading::Number, 0.5, ""},
    {"1,2345", DigitGrouping::Comma, Reading::Number, 1.2345, ""},
    {"12,5", DigitGrouping::Comma, Reading::Number, 12.5, ""},
    {"1,200e3", DigitGrouping::Comma, Reading::Number, 1200, ""},
    {"1,234.5", DigitGrouping::Comma, Reading::NotANumber, 0, ""},
    {"1,200", DigitGrouping::Other, Reading::Number, 1.2, ""},
    // Group separators and other text are refused, never guessed.
    {"1.234,5", DigitGrouping::Point, Reading::NotANumber, 0, ""},
    {"1.234.567", DigitGrouping::Point, Reading::NotANumber, 0, ""},
    {"1 234", DigitGrouping::Other, Reading::NotANumber, 0, ""},
    {"abc", DigitGrouping::Other, Reading::NotANumber, 0, ""},
    {"n.d.", DigitGrouping::Other, Reading::NotANumber, 0, ""},
    {"<1", DigitGrouping::Other, Reading::NotANumber, 0, ""},
    {"inf", DigitGrouping::Other, Reading::NotANumber, 0, ""},
    {"nan", DigitGrouping::Other, Reading::NotANumber, 0, ""},
    {"1e", DigitGrouping::Other, Reading::NotANumber, 0, ""},
    {".", DigitGrouping::Other, Reading::NotANumber, 0, ""},
    {"+-1", DigitGrouping::Other, Reading::NotANumber, 0, ""},
    // Beyond a double: infinite or zero, for the caller to hold or refuse.
    {"1e400", DigitGrouping::Other, Reading::Number, kInf, ""},
    {"-1e400", DigitGrouping::Other, Reading::Number, -kInf, ""},
    {"1e-400", DigitGrouping::Other, Reading::Number, 0, ""},
};

TEST(TypedNumberReading, ReadsCommaAndPointAndRefusesWhatItCannotTell) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"" +
                     (c.grouping == DigitGrouping::Point   ? " (point groups)"
                      : c.grouping == DigitGrouping::Comma ? " (comma groups)"
                                                           : ""));
        const typed::TypedNumber read = readTypedNumber(c.text, c.grouping);
        EXPECT_EQ(read.kind, c.kind);
        if (c.kind == Reading::Number) {
            EXPECT_EQ(read.value, c.value);
        }
        EXPECT_EQ(read.hint, c.hint);
    }
}

TEST(TypedNumberReading, GroupingFollowsTheLocalesGroupSeparator) {
    EXPECT_EQ(typed::digitGroupingOf("."), DigitGrouping::Point);
    EXPECT_EQ(typed::digitGroupingOf(","), DigitGrouping::Comma);
    EXPECT_EQ(typed::digitGroupingOf("\u202f"), DigitGrouping::Other); // fr_FR's narrow space
    EXPECT_EQ(typed::digitGroupingOf(""), DigitGrouping::Other);
}

} // namespace
