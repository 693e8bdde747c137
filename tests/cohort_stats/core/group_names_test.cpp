// SPDX-License-Identifier: GPL-3.0-or-later
// Group labels compared after Unicode case folding and trimming of every kind of blank, and the test
// whether an identification shows a character.
#include "cohort_stats/core/group_names.h"

#include <gtest/gtest.h>

#include <string>

namespace cohort {
namespace {

TEST(GroupNames, SpellingsOfOneGroupShareTheirKey) {
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"L\u00E4hmung", "L\u00C4HMUNG", true},             // beyond ASCII
        {"L\u00E4hmung", "la\u0308hmung", true},            // composed and decomposed umlaut
        {"Kontrolle", "Kontrolle\u00A0", true},             // trailing no-break space
        {"Kontrolle", "\u3000Kontrolle\u200B\uFEFF", true}, // ideographic space, zero width, BOM
        {"Kontrolle", " \tKONTROLLE\r\n", true},
        {"Stra\u00DFe", "STRASSE", true}, // full case folding
        {"Neuroborreliose gesichert", "Neuroborreliose m\u00F6glich", false},
        {"MS 1", "MS\u00A01", false}, // blanks inside stay
        {"MS", "M S", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(groupKey(c.a) == groupKey(c.b), c.same) << c.a << " / " << c.b;
    }
    EXPECT_EQ(trimUnicodeBlanks("\u00A0 Kontrolle \u2007"), "Kontrolle");
    EXPECT_EQ(trimUnicodeBlanks("\u00A0\u200B"), "");
    EXPECT_EQ(groupKey("\xFF"), groupKey("\xEF\xBF\xBD")) << "invalid UTF-8 compares as U+FFFD";
}

TEST(GroupNames, AnIdentificationNeedsAVisibleCharacter) {
    const struct {
        std::string text;
        bool visible;
    } cases[] = {
        {"P1", true},        {"\u00C4", true},
        {"", false},         {std::string("\0\0\0", 3), false},
        {" \t\r\n", false},  {"\u00A0\u200B\uFEFF\u3000", false},
        {"\x1B[2J", true}, // the escape is no character to see, but "[2J" is
        {"\x07\x1B", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hasVisibleCharacter(c.text), c.visible) << c.text;
    }
}

} // namespace
} // namespace cohort
