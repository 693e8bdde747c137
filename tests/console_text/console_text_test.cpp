// SPDX-License-Identifier: GPL-3.0-or-later
// Control characters and broken UTF-8 never reach the terminal; every other character does.
#include "console_text/console_text.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(ConsoleText, ControlCharactersAreShownAsEscapes) {
    const struct {
        std::string text;
        const char* shown;
    } cases[] = {
        {"Blatt \x1B[2J\x07", "Blatt \\x1B[2J\\x07"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"Zeile\r\nneu\tTab", "Zeile\\x0D\\x0Aneu\\x09Tab"},
        {"\x7F", "\\x7F"},
        {"\xC2\x9B"
         "31m",
         "\\u009B31m"},                                                                 // CSI as a C1 control
        {"\xC2\x85", "\\u0085"},                                                        // next line
        {"\xFF\xC3", "\\xFF\\xC3"},                                                     // no UTF-8
        {"Größe µ € \xF0\x9F\x98\x80 \xC2\xA0", "Größe µ € \xF0\x9F\x98\x80 \xC2\xA0"}, // kept
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(console_text::printable(c.text), c.shown) << c.shown;
}

TEST(ConsoleText, WriteLineEndsOneLine) {
    std::ostringstream out;
    console_text::writeLine(out, "a\nb");
    EXPECT_EQ(out.str(), "a\\x0Ab\n");
}

} // namespace
