// SPDX-License-Identifier: GPL-3.0-or-later
// How a number box reads a typed text: both decimal separators, no group separator, held
// values and refused texts.
#include "csf_app/calc/number_boxes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace csf {
namespace {

struct TextCase {
    const char* text;
    BoxRange range;
    bool whole;
    BoxText kind;
    double value;
    Held held;
};

TEST(NumberBoxes, ReadsTypedText) {
    using enum BoxText;
    using enum Held;
    const TextCase cases[] = {
        {"0,500", kConcentrationBox, false, Number, 0.5, No},
        {"0.500", kConcentrationBox, false, Number, 0.5, No},
        {"1,400", kConcentrationBox, false, Number, 1.4, No},
        {"3.1", kConcentrationBox, false, Number, 3.1, No},
        {" 25 ", kConcentrationBox, false, Number, 25, No},
        {",5", kConcentrationBox, false, Number, 0.5, No},
        {"5.", kConcentrationBox, false, Number, 5, No},
        {"3.311656", kClassValueBox, false, Number, 3.311656, No}, // never rounded to the shown decimals
        {"", kConcentrationBox, false, Empty, 0, No},
        {"   ", kConcentrationBox, false, Empty, 0, No},
        {"1e9", kConcentrationBox, false, Number, 100000, AtUpperEnd},
        {"1E-2", kConcentrationBox, false, Number, 0.01, No},
        {"1e999", kConcentrationBox, false, Number, 100000, AtUpperEnd},
        {"1e-999", kConcentrationBox, false, Number, 0, No},
        {"-3", kConcentrationBox, false, Number, 0, AtLowerEnd},
        {"-0", kConcentrationBox, false, Number, 0, No},
        {"+4,5", kConcentrationBox, false, Number, 4.5, No},
        {"150", kAgeBox, true, Number, 120, AtUpperEnd},
        {"150", kQSpecBox, false, Number, 100, AtUpperEnd},
        {"100", kQSpecBox, false, Number, 100, No},
        {"60", kAgeBox, true, Number, 60, No},
        {"60,0", kAgeBox, true, Number, 60, No},
        {"60,5", kAgeBox, true, NotWhole, 0, No},
        {"20mg", kConcentrationBox, false, NotANumber, 0, No},
        {"1.2.3", kConcentrationBox, false, NotANumber, 0, No},
        {"1.234,5", kConcentrationBox, false, NotANumber, 0, No},
        {"1 234", kConcentrationBox, false, NotANumber, 0, No},
        {".", kConcentrationBox, false, NotANumber, 0, No},
        {"-", kConcentrationBox, false, NotANumber, 0, No},
        {"e5", kConcentrationBox, false, NotANumber, 0, No},
        {"1e", kConcentrationBox, false, NotANumber, 0, No},
        {"inf", kConcentrationBox, false, NotANumber, 0, No},
        {"nan", kConcentrationBox, false, NotANumber, 0, No},
        {"0x10", kConcentrationBox, false, NotANumber, 0, No},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        const BoxReading r = readBoxText(c.text, c.range, c.whole);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.value, c.value);
        EXPECT_FALSE(std::signbit(r.value));
        EXPECT_EQ(r.held, c.held);
    }
}

// Under a locale that groups thousands with a point, "1.200" could be 1200 or 1.2: refused with
// the two ways to write it, in every box, the whole-number boxes among them.
TEST(NumberBoxes, ThePointGroupingThousandsMakesThreeDecimalsAmbiguous) {
    using typed::DigitGrouping;
    struct Case {
        const char* text;
        bool whole;
        DigitGrouping grouping;
        BoxText kind;
        double value;
    };
    const Case cases[] = {
        {"1.200", false, DigitGrouping::Point, BoxText::Ambiguous, 0},
        {"1.200", true, DigitGrouping::Point, BoxText::Ambiguous, 0},
        {"1.200", false, DigitGrouping::Other, BoxText::Number, 1.2},
        {"1.200", true, DigitGrouping::Other, BoxText::NotWhole, 0},
        {"1,200", false, DigitGrouping::Point, BoxText::Number, 1.2},
        {"0.500", false, DigitGrouping::Point, BoxText::Number, 0.5},
        {"1.25", false, DigitGrouping::Point, BoxText::Number, 1.25},
        {"2,5", true, DigitGrouping::Point, BoxText::NotWhole, 0},
        {"1200", true, DigitGrouping::Point, BoxText::Number, 1200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const BoxReading r = readBoxText(c.text, kCountBox, c.whole, c.grouping);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.value, c.value);
        EXPECT_EQ(r.hint.empty(), c.kind != BoxText::Ambiguous);
    }
    EXPECT_EQ(readBoxText("1.200", kCountBox, true, DigitGrouping::Point).hint, "write 1200 or 1,2");
}

} // namespace
} // namespace csf
