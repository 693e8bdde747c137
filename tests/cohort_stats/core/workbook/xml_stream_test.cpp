// SPDX-License-Identifier: GPL-3.0-or-later
// The workbook XML scanner against expat: for every document both give the same events (text
// joined between tags), or both refuse it; fed whole and one byte at a time.
#include "cohort_stats/core/workbook/expat_stream.h"
#include "cohort_stats/core/workbook/workbook.h"
#include "cohort_stats/core/workbook/xml_stream.h"
#include "tests/support/xml_events.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace cohort {
namespace {

using test_support::parseXml;
using test_support::TrickleSource;
using test_support::XmlRecorder;

struct Document {
    const char* what;
    std::string xml;
    bool wellFormed = true;
};

class SameAsExpat : public ::testing::TestWithParam<Document> {};

TEST_P(SameAsExpat, GivesTheSameEvents) {
    const std::string& xml = GetParam().xml;
    const auto expected = parseXml<ExpatStream>(xml, 1 << 16).events;
    ASSERT_EQ(expected.has_value(), GetParam().wellFormed) << GetParam().what;
    for (const std::size_t step : {std::size_t{1} << 16, std::size_t{1}, std::size_t{7}}) {
        SCOPED_TRACE(step);
        EXPECT_EQ(parseXml<XmlStream>(xml, step).events, expected);
    }
}

const std::string kDeclaration = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";

INSTANTIATE_TEST_SUITE_P(
    Documents, SameAsExpat,
    ::testing::Values(
        // Well-formed: every construct the workbook parts use, and the odd ones they might.
        Document{"sheet row", kDeclaration +
                                  "\r\n<worksheet xmlns=\"urn:x\"><sheetData><row r=\"1\">"
                                  "<c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\"><v>1.5</v></c>"
                                  "<c r=\"C1\"><f>A1*2</f><v>3</v></c></row></sheetData></worksheet>"},
        Document{"prefixes", "<x:worksheet xmlns:x=\"urn:x\"><x:row x:r=\"2\"/></x:worksheet>"},
        Document{"references", "<a>&amp;&lt;&gt;&quot;&apos;&#65;&#x42;&#x20AC;&#128512;&#0000067;</a>"},
        Document{"references in attributes", "<a x=\"&lt;&#10;&#x9;&amp;\" y='\"'/>"},
        Document{"line breaks", "<a x=\"1\r\n2\t3\n4\r5\">a\r\nb\rc\nd\r\r\ne</a>"},
        Document{"CDATA", "<a>x<![CDATA[<&]]\r\n>]]>y</a>"},
        Document{"comments and instructions",
                 "<!-- c --><?pi data?><a><!----><?x?>t<!-- - --></a><!-- end -->\n"},
        Document{"white space in tags", "<a  x = \"1\"\n y\t=\t'2' ><b\n/></a\n>"},
        Document{"byte order mark", "\xEF\xBB\xBF<a>\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80</a>"},
        Document{"byte order mark and declaration", "\xEF\xBB\xBF" + kDeclaration + "<a/>"},
        Document{"brackets and greater-than", "<a>]] > ]>]</a>"},
        Document{"greater-than in attributes", "<a x=\"a>b\" y='>'>t</a>"},
        Document{"names beyond ASCII",
                 "<r\xC3\xA9sum\xC3\xA9 \xC3\xA9t\xC3\xA9=\"1\">x</r\xC3\xA9sum\xC3\xA9>"},
        Document{"empty attribute and text", "<a x=\"\" y=''></a>"},
        Document{"ISO-8859-1 goes to expat",
                 "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a x=\"\xE9\">\xE9</a>"},
        Document{"UTF-16 goes to expat", std::string("\xFF\xFE<\0a\0/\0>\0", 10)},
        Document{"lower-case encoding", "<?xml version='1.0' encoding='utf-8'?><a/>"},
        // Damaged: refused by both.
        Document{"cut short in a tag", "<worksheet><sheetData><row r=\"1\"><c", false},
        Document{"cut short in content", "<a><b>text", false}, Document{"empty", "", false},
        Document{"only a comment", "<!-- nothing -->", false},
        Document{"mismatched tag", "<a><b></a></b>", false}, Document{"two roots", "<a/><b/>", false},
        Document{"text outside", "x<a/>", false}, Document{"text after", "<a/>x", false},
        Document{"duplicate attribute", "<a x=\"1\" x=\"2\"/>", false},
        Document{"unquoted attribute", "<a x=1/>", false},
        Document{"attributes run together", "<a x=\"1\"y=\"2\"/>", false},
        Document{"less-than in attribute", "<a x=\"<\"/>", false},
        Document{"unknown entity", "<a>&nbsp;</a>", false}, Document{"bare ampersand", "<a>AT&T</a>", false},
        Document{"reference to NUL", "<a>&#0;</a>", false},
        Document{"reference to a surrogate", "<a>&#xD800;</a>", false},
        Document{"upper-case hex mark", "<a>&#X41;</a>", false},
        Document{"control character", std::string("<a>\x01</a>"), false},
        Document{"NUL byte", std::string("<a>\0</a>", 8), false},
        Document{"bad UTF-8", "<a>\xC3\x28</a>", false}, Document{"overlong UTF-8", "<a>\xC0\xAF</a>", false},
        Document{"encoded surrogate", "<a>\xED\xA0\x80</a>", false},
        Document{"overlong three-byte UTF-8", "<a>\xE0\x80\xAF</a>", false},
        Document{"overlong four-byte UTF-8", "<a>\xF0\x80\x80\xAF</a>", false},
        Document{"UTF-8 beyond U+10FFFF", "<a>\xF4\x90\x80\x80</a>", false},
        Document{"stray continuation byte", "<a>\x80</a>", false},
        Document{"noncharacter U+FFFF", "<a>\xEF\xBF\xBF</a>", false},
        Document{"section end in text", "<a>]]></a>", false},
        Document{"double hyphen in comment", "<a><!-- a -- b --></a>", false},
        Document{"declaration not at start", " <?xml version=\"1.0\"?><a/>", false},
        Document{"DOCTYPE", "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", false},
        Document{"CDATA outside", "<![CDATA[x]]><a/>", false},
        Document{"slash inside a tag", "<a / x=\"1\"/>", false},
        Document{"attribute in end tag", "<a></a x=\"1\">", false},
        Document{"space after less-than", "< a/>", false},
        Document{"name starting with a digit", "<1a/>", false},
        Document{"unknown encoding", "<?xml version=\"1.0\" encoding=\"no-such\"?><a/>", false}),
    [](const ::testing::TestParamInfo<Document>& info) { return "Case" + std::to_string(info.index); });

// Names beyond ASCII, prefixes included, are the one place the scanner may accept what expat
// refuses; everywhere else the two agree.
TEST(XmlStream, NonAsciiNamesAreJudgedWithTheirPrefix) {
    const struct {
        const char* what;
        std::string xml;
    } cases[] = {
        {"attribute prefix", "<x:a x\xEF\xB3\xBFmlns:x=\"u\"/>"},
        {"element prefix", "<x\xEF\xB3\xBF:a/>"},
        {"local name", "<a x:\xEF\xB3\xBF=\"1\"/>"},
    };
    for (const auto& c : cases) {
        const auto ours = parseXml<XmlStream>(c.xml, 1 << 16);
        EXPECT_TRUE(ours.nonAsciiName) << c.what;
        EXPECT_TRUE(test_support::agreesWithExpat(ours, parseXml<ExpatStream>(c.xml, 1 << 16))) << c.what;
    }
}

TEST(XmlStream, ReportsTheLineOfTheFault) {
    TrickleSource source("<a>\n<b>\n</c>\n</a>", 3);
    XmlRecorder recorder;
    XmlStream stream(source, recorder, "book.xlsx (sheet1.xml)");
    try {
        stream.run();
        FAIL() << "accepted a mismatched tag";
    } catch (const WorkbookError& e) {
        EXPECT_STREQ(e.what(), "book.xlsx (sheet1.xml): damaged XML (mismatched tag at line 3)");
    }
}

// Both the scanner and expat (which takes parts in other encodings) bound the nesting: the
// deepest allowed nesting reads, one level more is refused naming the part.
TEST(XmlStream, RefusesElementsNestedTooDeep) {
    const auto nested = [](std::string_view declaration, std::size_t depth) {
        std::string xml(declaration);
        for (std::size_t i = 0; i < depth; ++i)
            xml += "<a>";
        for (std::size_t i = 0; i < depth; ++i)
            xml += "</a>";
        return xml;
    };
    for (const std::string_view declaration : {"", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"}) {
        SCOPED_TRACE(declaration);
        EXPECT_TRUE(parseXml<XmlStream>(nested(declaration, 256), 1 << 16).events);
        const std::string tooDeep = nested(declaration, 257);
        TrickleSource source(tooDeep, 1 << 16);
        XmlRecorder recorder;
        XmlStream stream(source, recorder, "book.xlsx (sheet1.xml)");
        try {
            stream.run();
            FAIL() << "accepted 257 levels";
        } catch (const WorkbookError& e) {
            EXPECT_STREQ(
                e.what(),
                "book.xlsx (sheet1.xml): damaged XML (elements nested more than 256 deep at line 1)");
        }
    }
}

// Pausing in a handler stops after that event; the next run goes on from there.
TEST(XmlStream, PausesAfterTheEvent) {
    struct Pauser : XmlRecorder {
        XmlStream* stream = nullptr;
        void endElement(std::string_view name) override {
            XmlRecorder::endElement(name);
            if (name == "row")
                stream->pause();
        }
    };
    const std::string xml = "<s><row r=\"1\"/><row r=\"2\">x</row><row r=\"3\"/></s>";
    TrickleSource source(xml, 1 << 16);
    Pauser pauser;
    XmlStream stream(source, pauser, "test");
    pauser.stream = &stream;
    int pauses = 0;
    while (stream.run())
        ++pauses;
    EXPECT_EQ(pauses, 3);
    pauser.flush();
    EXPECT_EQ(pauser.events, "<s\n<row r=1\n>row\n<row r=2\n'x'\n>row\n<row r=3\n>row\n>s\n");
}

// Long character data comes in pieces cut at safe places, never inside a character or a reference.
TEST(XmlStream, LongTextKeepsCharactersWhole) {
    std::string body;
    while (body.size() < 3'000'000)
        body += "\xE2\x82\xAC &amp; \r\n]]";
    const std::string xml = "<a>" + body + "</a>";
    EXPECT_EQ(parseXml<XmlStream>(xml, 1 << 16).events, parseXml<ExpatStream>(xml, 1 << 16).events);
}

} // namespace
} // namespace cohort
