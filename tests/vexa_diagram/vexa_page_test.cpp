// SPDX-License-Identifier: GPL-3.0-or-later
// The CSF app's VEXA page: its stored template against the generated document, and the patient's symbol.
#include "vexa_diagram/svg_text.h"
#include "vexa_diagram/vexa_document.h"
#include "vexa_diagram/vexa_page.h"

#include "resources/spinora3/spinora3_resources.h"

#include <gtest/gtest.h>

namespace vexa {
namespace {

std::string_view storedTemplate() {
    return spinora3Resources().get("vexa");
}

std::vector<std::string> splitCrlf(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const auto end = text.find("\r\n");
        lines.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 2);
    }
    return lines;
}

bool isText(const std::string& line) {
    return line.rfind("<text", 0) == 0;
}

TEST(VexaTemplate, NonTextLinesEqualTheGeneratedDocument) {
    std::vector<std::string> generated;
    BildeGrafik(generated, "");
    generated.pop_back(); // the template has no closing tag
    auto drawing = [](const std::vector<std::string>& lines) {
        std::vector<std::string> kept;
        for (const auto& line : lines)
            if (!line.empty() && !isText(line))
                kept.push_back(line);
        return kept;
    };
    const auto stored = splitCrlf(storedTemplate());
    EXPECT_EQ(drawing(stored), drawing(generated));
}

TEST(VexaTemplate, EmptyLinesAfterFrameTitlesBeforeAndAfterTheCurves) {
    const auto lines = splitCrlf(storedTemplate());
    ASSERT_EQ(lines.size(), 93u);
    std::vector<std::pair<std::size_t, int>> runs; // where a run of empty lines starts, and its length
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].empty()) {
            if (i == 0 || !lines[i - 1].empty())
                runs.emplace_back(i, 0);
            ++runs.back().second;
        }
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0], std::make_pair(std::size_t(4), 3)); // after the frame
    EXPECT_EQ(runs[1], std::make_pair(std::size_t(9), 3)); // after the two titles
    EXPECT_EQ(lines[runs[2].first + 3], Lim_Curve());      // three before the curves
    EXPECT_EQ(runs[2].second, 3);
    EXPECT_EQ(lines[runs[3].first - 1], Low_Curve()); // two after the last curve, at the end
    EXPECT_EQ(runs[3], std::make_pair(lines.size() - 2, 2));
}

TEST(VexaTemplate, TextElementsAsStored) {
    using svgtext::Span;
    auto text = [](std::int64_t x, std::int64_t y, std::string_view size, std::string_view weight,
                   std::string_view anchor, const std::string& content) {
        return svgtext::Text({x, y, size, weight, {}, anchor}, content) + ' ';
    };
    const std::string sub = "font-size=\"400px\" font-weight=\"200\" dx=\"+50\"";
    const std::string unit = "x10" + Span("font-size=\"150px\" dy=\"-100\"", "-3");
    std::vector<std::string> expected = {
        text(2500, 8123, "900px", "600", "start", "Q" + Span(sub, "Kappa")),
        text(9000, 19353, "900px", "600", "start", "Q" + Span(sub, "Alb")),
    };
    // Vertical labels at the y of their tick.
    const struct {
        const char* value;
        int y;
    } vertical[] = {{"2", 19905},   {"5", 18218},   {"10", 16941},  {"20", 15664}, {"50", 13976},
                    {"100", 12700}, {"150", 11953}, {"200", 11423}, {"500", 9735}, {"800", 8870},
                    {"1000", 8459}, {nullptr, 0},   {"2000", 7182}};
    for (const auto& v : vertical)
        expected.push_back(v.value ? text(1500, v.y, "300px", "400", "end", v.value)
                                   : text(1000, 7712, "250px", "400", "start", unit));
    const struct {
        const char* value;
        int x;
    } horizontal[] = {{"1", 2000},  {"2", 3100},  {"5", 4650},   {"10", 5750},  {"20", 6880},
                      {nullptr, 0}, {"50", 8550}, {"100", 9500}, {"150", 10250}};
    for (const auto& h : horizontal)
        expected.push_back(h.value ? text(h.x, 20700, "300px", "400", {}, h.value)
                                   : text(7500, 20650, "250px", "400", {}, unit));
    std::vector<std::string> stored;
    for (const auto& line : splitCrlf(storedTemplate()))
        if (isText(line))
            stored.push_back(line);
    EXPECT_EQ(stored, expected);
}

TEST(ShowVexaDiagram, PatientSymbolWithLinesOfSizePgrTimesTen) {
    const std::string doc = Show_VEXA_Diagram("<svg>\r\n\r\n", " 20,0 ", "5,0\t", ',', 50, 0);
    EXPECT_EQ(doc, "<svg>\r\n\r\n"
                   "<rect x=\"4484\" y=\"15415\" rx=\"4984\" ry=\"15915\" width=\"500\" height=\"500\" "
                   "style=\"fill:black;stroke:black;stroke-width:5;opacity:1.0\"/>"
                   "<path fill=\"none\" stroke=\"rgb(0,0,0)\" stroke-width=\"20\" stroke-linejoin=\"round\" "
                   "d=\"M 4734,15665 L 4734,20000\"/>"
                   "<path fill=\"none\" stroke=\"rgb(0,0,0)\" stroke-width=\"20\" stroke-linejoin=\"round\" "
                   "d=\"M 4734,15665 L 2000,15665\"/>\r\n"
                   "</svg>\r\n");
}

TEST(ShowVexaDiagram, BeforeTheFirstIgxBuildTheSymbolHasNoExtent) {
    const std::string doc = Show_VEXA_Diagram(storedTemplate(), "20", "5", '.', 0, 0);
    EXPECT_EQ(doc.substr(0, storedTemplate().size()), storedTemplate());
    EXPECT_NE(doc.find("width=\"0\" height=\"0\""), std::string::npos);
    EXPECT_NE(doc.find("d=\"M 4734,15665 L 2000,15665\"/>\r\n</svg>\r\n"), std::string::npos);
}

TEST(ShowVexaDiagram, NoSymbolBelowOneHundredth) {
    const struct {
        const char* vexa;
        const char* alb;
    } cases[] = {{"0,009", "5"}, {"20", "0,009"}, {"", "5"}, {"20", "abc"}, {"-20", "5"}};
    for (const auto& c : cases)
        EXPECT_EQ(Show_VEXA_Diagram("<svg>\r\n", c.vexa, c.alb, ',', 50, 0), "<svg>\r\n</svg>\r\n")
            << c.vexa << " " << c.alb;
    EXPECT_NE(Show_VEXA_Diagram("<svg>\r\n", "0,01", "0,01", ',', 50, 0).find("<rect"), std::string::npos);
}

} // namespace
} // namespace vexa
