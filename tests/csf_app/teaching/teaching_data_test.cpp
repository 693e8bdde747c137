// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the patient data files of the teaching pictures.
#include "csf_app/teaching/teaching_data.h"
#include "tests/csf_app/teaching/teaching_pictures.h"

#include "resources/spinora3/spinora3_resources.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using csf::parseTeachingData;

TEST(TeachingData, ReadsTitleAndPatientsSkippingCommentsBlankLinesAndCarriageReturns) {
    const auto d = parseTeachingData("# comment\r\n\r\n  Brain abscess  \r\n1a 11.2 8.1 7.9 2.4\r\n# note\n"
                                     "\t2   7.4\t5 5.6 1.4\n",
                                     "test");
    EXPECT_EQ(d.title, "Brain abscess");
    ASSERT_EQ(d.patients.size(), 2u);
    EXPECT_EQ(d.patients[0].label, "1a");
    EXPECT_DOUBLE_EQ(d.patients[0].qAlb, 11.2);
    EXPECT_DOUBLE_EQ(d.patients[0].qIgG, 8.1);
    EXPECT_DOUBLE_EQ(d.patients[0].qIgA, 7.9);
    EXPECT_DOUBLE_EQ(d.patients[0].qIgM, 2.4);
    EXPECT_EQ(d.patients[1].label, "2");
    EXPECT_DOUBLE_EQ(d.patients[1].qIgG, 5.0);
    EXPECT_DOUBLE_EQ(d.patients[1].qIgM, 1.4);
}

struct BadCase {
    const char* text;
    const char* message; // a part of the error message
};

class TeachingDataErrors : public testing::TestWithParam<BadCase> {};

TEST_P(TeachingDataErrors, NameTheFileTheLineAndTheFault) {
    try {
        parseTeachingData(GetParam().text, "X_Image");
        FAIL() << "no error for: " << GetParam().text;
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).rfind("X_Image", 0), 0u) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TeachingDataErrors,
    testing::Values(
        BadCase{"", "title line is missing"}, BadCase{"# only a comment\n", "title line is missing"},
        BadCase{"Title\n# none\n", "no patient is listed"},
        BadCase{"Title\n1 4.8 2.1 1.2\n", "line 2: expected a label and four quotients"},
        BadCase{"Title\n1 4.8 2.1 1.2 0.4 7\n", "found 6 fields"},
        BadCase{"Title\n\n1 4,8 2.1 1.2 0.4\n", "line 3: the albumin quotient \"4,8\" is not a number"},
        BadCase{"Title\n1 4.8 2.1x 1.2 0.4\n", "the IgG quotient \"2.1x\" is not a number"},
        BadCase{"Title\n1 4.8 2.1 0 0.4\n", "the IgA quotient 0 is not a finite value above 0.01"},
        BadCase{"Title\n1 4.8 2.1 1.2 -0.4\n", "the IgM quotient -0.4 is not a finite value above 0.01"},
        BadCase{"Title\n1 4.8 2.1 1.2 0.01\n", "the IgM quotient 0.01 is not a finite value above 0.01"},
        BadCase{"Title\n1 4.8 2.1 1.2 nan\n", "the IgM quotient nan is not a finite value above 0.01"},
        BadCase{"Title\n1 inf 2.1 1.2 0.4\n", "the albumin quotient inf is not a finite value above 0.01"},
        BadCase{"Title\n1 4.8 2.1 1.2 0.4\n2 5 2 1 1\n1 6 3 2 1\n",
                "line 4: the patient label \"1\" is used twice"},
        BadCase{"Title\n<b> 4.8 2.1 1.2 0.4\n", "label \"<b>\" is not up to four letters and digits"},
        BadCase{"Title\n12345 4.8 2.1 1.2 0.4\n", "label \"12345\" is not up to four"}));

TEST(TeachingData, EveryPictureOfTheProgramHasReadablePatientData) {
    for (const TeachingPicture& p : kTeachingPictures) {
        SCOPED_TRACE(std::string(p.picture));
        const auto text = spinora3Resources().find(p.picture);
        ASSERT_TRUE(text.has_value());
        const auto d = parseTeachingData(*text, p.picture);
        EXPECT_FALSE(d.title.empty());
        EXPECT_GE(d.patients.size(), 3u);
    }
}

} // namespace
