// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of a report text laid out in their own way: unbroken, or in italics.
#include "csf_app/report/text_spans.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace report {
namespace {

std::vector<std::string> spansOf(const std::string& text,
                                 std::vector<Span> (*find)(std::string_view) = unbreakableSpans) {
    std::vector<std::string> out;
    for (const Span& s : find(text))
        out.push_back(text.substr(s.begin, s.end - s.begin));
    return out;
}

TEST(UnbreakableSpans, NumbersWithUnitsAndJoinedWords) {
    const struct {
        std::string text;
        std::vector<std::string> spans;
    } cases[] = {
        {"(QAlb 14.5 × 10⁻³, age limit 7.7 × 10⁻³)", {"14.5 × 10⁻³", "7.7 × 10⁻³"}},
        {"(intrathecal fraction 35 %, 2.7 mg/l).", {"35 %", "2.7 mg/l"}},
        {"pleocytosis of 120/µl (normal up to 4/µl)", {"120/µl", "4/µl"}},
        {"lactate of 4.8 mmol/l", {"4.8 mmol/l"}},
        {"is raised (cut-off 0.7).", {"cut-off"}},
        {"QSpec (× 10⁻³)", {"× 10⁻³"}},
        {"aged 52 years, 41 days", {"52 years", "41 days"}},
        {"There is no intrathecal synthesis of IgG.", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spansOf(c.text), c.spans) << c.text;
}

TEST(ItalicSpans, SpeciesNames) {
    EXPECT_EQ(spansOf("Raised antibody indices: T. pallidum (IgG) 3.10 and HSV 1.20.", italicSpans),
              std::vector<std::string>{"T. pallidum"});
    EXPECT_TRUE(spansOf("TP 2.1 mg/l", italicSpans).empty());
}

} // namespace
} // namespace report
