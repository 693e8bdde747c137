// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/interchange/hl7_message.h"
#include "csf_app/interchange/interchange_error.h"

#include <gtest/gtest.h>

#include <string>

namespace interchange {
namespace {

TEST(Hl7Escape, EscapesAreUndoneAndRedone) {
    struct Case {
        std::string value, escaped;
    };
    const Case cases[] = {
        {"a|b", "a\\F\\b"},
        {"a^b&c~d", "a\\S\\b\\T\\c\\R\\d"},
        {"back\\slash", "back\\E\\slash"},
        {"two\nlines", "two\\.br\\lines"},
        {"tab\there", "tab\\X09\\here"},
        {"Müller", "Müller"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hl7Escape(c.value), c.escaped) << c.value;
        EXPECT_EQ(hl7Unescape(c.escaped, {}), c.value) << c.escaped;
    }
}

TEST(Hl7Escape, HexAndUnknownSequences) {
    EXPECT_EQ(hl7Unescape("\\XC3A4\\", {}), "ä");         // bytes given in hex
    EXPECT_EQ(hl7Unescape("\\H\\bold\\N\\", {}), "bold"); // highlighting is dropped
    EXPECT_EQ(hl7Unescape("lone\\", {}), "lone\\");
}

TEST(Hl7Message, SegmentsEndInCrLfOrBothAndMayBeFramed) {
    for (const std::string text : {"MSH|^~\\&|A\rPID|1||42\r", "MSH|^~\\&|A\nPID|1||42\n",
                                   "MSH|^~\\&|A\r\nPID|1||42\r\n", "\x0bMSH|^~\\&|A\rPID|1||42\r\x1c\r"}) {
        const Hl7Message m = Hl7Message::parse(text);
        ASSERT_EQ(m.segments().size(), 2u);
        EXPECT_EQ(m.value(m.segments()[1], 3), "42");
        EXPECT_EQ(m.value(m.segments()[0], 3), "A");
    }
}

TEST(Hl7Message, OtherDelimitersAreRead) {
    const Hl7Message m = Hl7Message::parse("MSH#$*!%#A\rPID#1##a$b*c$d%e!X7C!#\r");
    const Hl7Segment& pid = m.segments()[1];
    EXPECT_EQ(m.value(pid, 3, 1), "a");
    EXPECT_EQ(m.value(pid, 3, 2), "b");
    EXPECT_EQ(m.value(pid, 3, 1, 1, 1), "c");
    EXPECT_EQ(m.value(pid, 3, 2, 2, 1), "e|");
}

TEST(Hl7Message, Latin1IsConvertedWhenDeclared) {
    const Hl7Message m = Hl7Message::parse("MSH|^~\\&|||||||ORU^R01|1|P|2.5||||||8859/1\rPID|1||M\xFCller\r");
    EXPECT_EQ(m.value(m.segments()[1], 3), "Müller");
}

std::string withNul() {
    std::string text = "MSH|^~\\&|A\rPID|1||42\r";
    text[18] = '\0';
    return text;
}

TEST(Hl7Message, BadTextIsRefusedWithItsReason) {
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    };
    const Case cases[] = {
        {"no MSH first", "PID|1||42\r", "does not begin with an MSH"},
        {"empty", "", "does not begin with an MSH"},
        {"cut MSH", "MSH|^~", "does not begin with an MSH"},
        {"frame not ended", "\x0bMSH|^~\\&|A\rPID|1\r", "MLLP frame has no end"},
        {"same delimiter twice", "MSH|^^\\&|A\r", "five different delimiters"},
        {"not a segment name", "MSH|^~\\&|A\rpid|1\r", "no segment name"},
        {"Latin-1 not declared", "MSH|^~\\&|A\rPID|1||M\xFCller\r", "not valid UTF-8"},
        {"a UTF-16 file", std::string("\xFF\xFEM\0S\0H\0", 8), "in UTF-16"},
        {"UTF-16 declared", "MSH|^~\\&|||||||ORU^R01|1|P|2.5||||||UNICODE UTF-16\r", "UNICODE UTF-16"},
        {"a NUL byte", withNul(), "control byte 0"},
        {"a 10 MB field", "MSH|^~\\&|A\rOBX|1|ST|X||" + std::string(10u << 20, 'x') + "\r", "field 5 has"},
        {"a message over 16 MiB", "MSH|^~\\&|A\r" + std::string(17u << 20, 'x'), "a message may have"},
    };
    for (const Case& c : cases) {
        try {
            Hl7Message::parse(c.text);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const InterchangeError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

} // namespace
} // namespace interchange
