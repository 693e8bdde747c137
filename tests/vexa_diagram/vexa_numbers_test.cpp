// SPDX-License-Identifier: GPL-3.0-or-later
// Box texts read with the user's decimal separator, numbers written in the general format.
#include "vexa_diagram/vexa_numbers.h"

#include <gtest/gtest.h>

namespace vexa {
namespace {

TEST(BoxNumber, ReadsWithTheDecimalSeparator) {
    const struct {
        const char* text;
        char separator;
        double value;
    } cases[] = {
        {"5,0", ',', 5},       {" \t12,5\r\n", ',', 12.5},
        {"12.5", '.', 12.5},   {"-3,25", ',', -3.25},
        {"+4", ',', 4},        {"1e3", '.', 1000},
        {"2,5E-1", ',', 0.25}, {"0", ',', 0},
        {"12.5", ',', 0},      {"1,5", '.', 0},
        {"", ',', 0},          {"   ", ',', 0},
        {"abc", ',', 0},       {"1,2,3", ',', 0},
        {"5 0", ',', 0},       {"+-4", ',', 0},
        {"nan", '.', 0},       {"inf", '.', 0},
        {"1e999", '.', 0},     {"7mg", '.', 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(boxNumber(c.text, c.separator), c.value) << '"' << c.text << "\" with " << c.separator;
}

TEST(GeneralNumber, ShortestTextUpToFifteenDigits) {
    const struct {
        double value;
        char separator;
        const char* text;
    } cases[] = {
        {0, ',', "0"},           {5.5, ',', "5,5"},
        {20, '.', "20"},         {-1, '.', "-1"},
        {0.1, '.', "0.1"},       {1.0 / 3, ',', "0,333333333333333"},
        {1e-6, '.', "1E-6"},     {123456.789, '.', "123456.789"},
        {2.5e20, ',', "2,5E20"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(generalNumber(c.value, c.separator), c.text) << c.value;
}

} // namespace
} // namespace vexa
