// SPDX-License-Identifier: GPL-3.0-or-later
// Sample symbols of the statistics program: skipped rows, clamps, error texts, complete document.
#include "vexa_diagram/vexa_document.h"
#include "vexa_diagram/vexa_samples.h"
#include "vexa_diagram/vexa_show_point.h"

#include <gtest/gtest.h>

namespace vexa {
namespace {

const std::vector<Sample> Rows = {
    {"A", 5, 20, 0, 100, true},   // size raised to 200
    {"B", 5, 20, -2, 300, true},  // kind raised to 0
    {"C", 0, 20, 1, 200, true},   // no albumin quotient: message
    {"D", 5, 20, 3, 200, false},  // inactive: skipped, even with usable values
    {"E", 2.5, -1, 0, 200, true}, // negative VEXA quotient: message
    {"F", 5, 20, 9, 200, true},   // unknown kind: no symbol, no message
    {"G", 0, 0, 0, 200, false},   // inactive: no message either
};

TEST(SampleSymbols, ClampsKindAndSizeAndSkipsInactiveRows) {
    const SampleSymbols result = buildSampleSymbols(Rows, ',');
    const std::string expected =
        "<rect x=\"4634\" y=\"15565\" rx=\"4834\" ry=\"15765\" width=\"200\" height=\"200\" "
        "style=\"fill:black;stroke:black;stroke-width:5;opacity:1.0\"/>\r\n"
        "<rect x=\"4584\" y=\"15515\" rx=\"4884\" ry=\"15815\" width=\"300\" height=\"300\" "
        "style=\"fill:black;stroke:black;stroke-width:5;opacity:1.0\"/>\r\n"
        "\r\n";
    EXPECT_EQ(result.points, expected);
}

TEST(SampleSymbols, RowsWithoutUsableQuotientsGiveOneMessageEach) {
    const SampleSymbols comma = buildSampleSymbols(Rows, ',');
    EXPECT_EQ(comma.messages, (std::vector<std::string>{"Quotient Fehler QAlb :0 QK 20 Ident = C",
                                                        "Quotient Fehler QAlb :2,5 QK -1 Ident = E"}));
    const SampleSymbols point = buildSampleSymbols(Rows);
    EXPECT_EQ(point.messages[1], "Quotient Fehler QAlb :2.5 QK -1 Ident = E");
}

TEST(SampleSymbols, DocumentIsCompleteDespiteBadRows) {
    const Sorelgram sorelgram = buildSorelgram(Rows, ',');
    EXPECT_EQ(sorelgram.messages.size(), 2u);
    const std::string& doc = sorelgram.document;
    ASSERT_GE(doc.size(), 10u);
    EXPECT_EQ(doc.substr(doc.size() - 8), "</svg>\r\n");
    // The two symbols stand on their own lines right before the closing tag.
    const auto closing = doc.rfind("</svg>");
    const auto symbols = doc.rfind("/>\r\n<rect x=\"4634\"");
    ASSERT_NE(symbols, std::string::npos);
    EXPECT_EQ(doc.find("\r\n<rect", symbols + 4), doc.rfind("\r\n<rect x=\"4584\""));
    EXPECT_EQ(doc.find("\r\n", doc.rfind("<rect x=\"4584\"")) + 2, closing);
}

TEST(SampleSymbols, DocumentIsTheTextOfTheSymbolLines) {
    EXPECT_EQ(buildSorelgram(Rows, ',').document, sorelgramText(buildSampleSymbols(Rows, ',').points));
}

TEST(SampleSymbols, EmptyTableGivesTheBareDiagram) {
    const Sorelgram sorelgram = buildSorelgram({});
    EXPECT_TRUE(sorelgram.messages.empty());
    EXPECT_EQ(sorelgram.document.find("<rect"), std::string::npos);
    EXPECT_NE(sorelgram.document.find("\"/>\r\n</svg>\r\n"), std::string::npos);
}

} // namespace
} // namespace vexa
