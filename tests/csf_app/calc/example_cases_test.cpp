// SPDX-License-Identifier: GPL-3.0-or-later
// The five example cases, copied into records and run through the recalculation chain,
// hold the published quotients, limits and antibody indices.
#include "csf_app/calc/antibody_index.h"
#include "csf_app/calc/recalculation.h"
#include "tests/support/example_case_values.h"

#include <gtest/gtest.h>

#include <cmath>

namespace csf {
namespace {

double round3(double v) {
    return std::nearbyint(v * 1000) / 1000;
}

class ExampleCase : public ::testing::TestWithParam<int> {
protected:
    Record recalculated() const {
        Record r;
        copyExample(test::exampleCases()[GetParam()], r);
        recalc_Datensatz(r, true);
        return r;
    }
};

TEST_P(ExampleCase, ChainDerivesQuotientsAndLimits) {
    const Record r = recalculated();
    const test::ExpectedQuotients& e = test::expectedQuotients()[GetParam()];
    EXPECT_DOUBLE_EQ(r.asDouble("ALB_Q"), e.ALB_Q);
    EXPECT_DOUBLE_EQ(r.asDouble("IGG_Q"), e.IGG_Q);
    EXPECT_DOUBLE_EQ(r.asDouble("IGA_Q"), e.IGA_Q);
    EXPECT_DOUBLE_EQ(r.asDouble("IGM_Q"), e.IGM_Q);
    EXPECT_DOUBLE_EQ(r.asDouble("VEXA_Q"), e.VEXA_Q);
    EXPECT_DOUBLE_EQ(round3(r.asDouble("IGG_LIM")), e.IGG_LIM);
    EXPECT_DOUBLE_EQ(round3(r.asDouble("IGM_LIM")), e.IGM_LIM);
    EXPECT_TRUE(r.isEmpty("IGA_LIM"));
}

TEST_P(ExampleCase, ChainDerivesAntibodyIndices) {
    const Record r = recalculated();
    for (const test::ExpectedIndex& e : test::expectedIndices()[GetParam()]) {
        SCOPED_TRACE(std::string(e.key));
        const auto field = [&](std::string_view suffix) {
            return FieldName::at(std::string(e.key) + std::string(suffix));
        };
        if (!e.ai) {
            EXPECT_TRUE(r.isEmpty(field("_AI")));
            EXPECT_TRUE(r.isEmpty(field("_n")));
            continue;
        }
        EXPECT_DOUBLE_EQ(round3(r.asDouble(field("_AI"))), *e.ai);
        EXPECT_EQ(r.asBoolean(field("_n")), e.cls == 'n');
        EXPECT_EQ(r.asBoolean(field("_b")), e.cls == 'b');
        EXPECT_EQ(r.asBoolean(field("_p")), e.cls == 'p');
    }
    // EBV, CMV and the other antibodies have no specific quotient in any case.
    EXPECT_TRUE(r.isEmpty("EBV_AI"));
    EXPECT_TRUE(r.isEmpty("Zusatz_IgM_AI"));
}

INSTANTIATE_TEST_SUITE_P(FiveCases, ExampleCase, ::testing::Range(0, 5));

TEST(ExampleCases, AlbuminColourFollowsAgeLimit) {
    // Ages 60, 60, 60, 40, 50 give limits 8, 8, 8, 6.667, 7.333.
    const bool expectedRed[5] = {false, true, true, false, false};
    for (int i = 0; i < 5; ++i) {
        Record r;
        copyExample(test::exampleCases()[i], r);
        EXPECT_EQ(recalc_Datensatz(r, true), expectedRed[i]) << "case " << i + 1;
    }
}

TEST(ExampleCases, CopyFillsTheReceivingFields) {
    Record r;
    copyExample(test::exampleCases()[3], r);
    EXPECT_EQ(r.asString("NAME"), "Inflammatory process (IgA,IgM)");
    EXPECT_EQ(r.asString("BEM_1"), " ");
    EXPECT_EQ(r.asInteger("AGE"), 40);
    EXPECT_EQ(r.asInteger("Cell_Count"), 15);
    EXPECT_EQ(r.asInteger("Abnahmeort"), 0);
    EXPECT_DOUBLE_EQ(r.asDouble("Borrelia_IgM_QSpec"), 25);
    EXPECT_EQ(std::get<double>(r.value("Borrelia_IgM_QSpec")), 25.0);
    EXPECT_DOUBLE_EQ(r.asDouble("Lactat"), 2.5);
    EXPECT_EQ(r.asInteger("TP"), 400);
    EXPECT_FALSE(r.isEmpty("CEA_IF"));
    EXPECT_TRUE(r.isEmpty("VEXA_IF"));
}

} // namespace
} // namespace csf
