// SPDX-License-Identifier: GPL-3.0-or-later
// The disease commentaries and their pictures tell the same patients.
#include "csf_app/teaching/teaching_data.h"
#include "tests/csf_app/teaching/teaching_pictures.h"

#include "resources/spinora3/spinora3_resources.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <map>
#include <regex>
#include <set>

namespace {

// "<b>Patient 1a</b> (QAlb 48, QIgG 28, QIgA 18, QIgM 9.0)": the head of each patient's description.
const std::regex Description(
    R"(<b>Patient ([A-Za-z0-9]+)</b> \(QAlb ([0-9.]+), QIgG ([0-9.]+), QIgA ([0-9.]+), QIgM ([0-9.]+)\))");
// Any mention of a patient in the running text.
const std::regex Mention(R"(\bPatient ([0-9]+[a-z]?)\b)");

double number(const std::string& text) {
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

TEST(TeachingTexts, EachCommentaryDescribesExactlyThePatientsOfItsPictureWithTheirValues) {
    for (const TeachingPicture& p : kTeachingPictures) {
        if (p.text.empty())
            continue;
        SCOPED_TRACE(std::string(p.text));
        const auto found = spinora3Resources().find(p.text);
        ASSERT_TRUE(found.has_value());
        const std::string text(*found);
        const auto data = csf::parseTeachingData(*spinora3Resources().find(p.picture), p.picture);

        std::map<std::string, std::array<double, 4>> described;
        for (std::sregex_iterator it(text.begin(), text.end(), Description), end; it != end; ++it) {
            const auto& m = *it;
            EXPECT_TRUE(
                described.emplace(m[1], std::array{number(m[2]), number(m[3]), number(m[4]), number(m[5])})
                    .second)
                << "patient " << m[1] << " described twice";
        }
        EXPECT_EQ(described.size(), data.patients.size());
        std::set<std::string> labels;
        for (const auto& patient : data.patients) {
            labels.insert(patient.label);
            const auto d = described.find(patient.label);
            ASSERT_NE(d, described.end())
                << "patient " << patient.label << " of the picture is not described";
            EXPECT_EQ(d->second, (std::array{patient.qAlb, patient.qIgG, patient.qIgA, patient.qIgM}))
                << "patient " << patient.label;
        }
        // A patient named in the text is one of the picture, or the person behind a series (1 for 1a, 1b).
        for (std::sregex_iterator it(text.begin(), text.end(), Mention), end; it != end; ++it) {
            const std::string label = (*it)[1];
            const bool series =
                labels.lower_bound(label) != labels.end() && labels.lower_bound(label)->rfind(label, 0) == 0;
            EXPECT_TRUE(labels.count(label) == 1 || series) << "the text names patient " << label;
        }
    }
}

} // namespace
