// SPDX-License-Identifier: GPL-3.0-or-later
// Antibody index: denominator choice, classification, guards and box ranges.
#include "csf_app/calc/antibody_index.h"

#include <gtest/gtest.h>

#include <cmath>

namespace csf {
namespace {

Record classValues(double iggQ, double iggLim, double igmQ = 0, double igmLim = 0) {
    Record r;
    r.setDouble("IGG_Q", iggQ);
    r.setDouble("IGG_LIM", iggLim);
    r.setDouble("IGM_Q", igmQ);
    r.setDouble("IGM_LIM", igmLim);
    return r;
}

TEST(AntibodyIndex, Classification) {
    const struct {
        double v;
        AiClass c;
    } cases[] = {{0, {}},
                 {0.009, {}},
                 {0.01, {true, false, false}},
                 {1.399, {true, false, false}},
                 {1.4, {false, true, false}},
                 {1.6, {false, true, false}},
                 {1.601, {false, false, true}},
                 {100, {false, false, true}}};
    for (const auto& c : cases)
        EXPECT_EQ(classifyAi(c.v), c.c) << c.v;
}

TEST(AntibodyIndex, IndexAndClassFromQSpec) {
    const struct {
        double iggQ, iggLim, qSpec, ai;
        char cls;
    } cases[] = {
        {6.5, 3.312, 12.8, 3.865, 'p'}, // class quotient above limit: limit divides
        {2.1, 3.312, 1.9, 0.905, 'n'},  {2.1, 3.312, 3.1, 1.476, 'b'},
        {2.1, 3.312, 3.4, 1.619, 'p'},  {2.0, 2.0, 3.0, 1.5, 'b'}, // equality: class quotient divides
        {0.02, 3.312, 50, 100, 'p'},                               // 2500 held at 100 by the AI box
    };
    for (const auto& c : cases) {
        Record r = classValues(c.iggQ, c.iggLim);
        qSpecExit(r, antibodies()[0], c.qSpec, true);
        SCOPED_TRACE(c.qSpec);
        EXPECT_NEAR(r.asDouble("MEASLES_AI"), c.ai, 0.0005);
        EXPECT_EQ(r.asBoolean("MEASLES_n"), c.cls == 'n');
        EXPECT_EQ(r.asBoolean("MEASLES_b"), c.cls == 'b');
        EXPECT_EQ(r.asBoolean("MEASLES_p"), c.cls == 'p');
    }
}

TEST(AntibodyIndex, IgMRowsUseIgMClassValues) {
    for (std::size_t i = 0; i < kAntibodies.size(); ++i) {
        const Antibody& ab = kAntibodies[i];
        Record r = classValues(2.0, 3.0, 5.0, 1.25);
        r.setDouble(AntibodyFields::of(i).qSpec, 2.5);
        Recalc_AI(r, ab.key, ab.igClass);
        const double expected = ab.igClass == "IgM" ? 2.0 : 1.25;
        EXPECT_DOUBLE_EQ(r.asDouble(AntibodyFields::of(i).ai), expected) << ab.key;
    }
}

TEST(AntibodyIndex, FieldNamesFoundWithoutRegardToCase) {
    Record r = classValues(2.0, 3.0, 5.0, 1.25);
    qSpecExit(r, antibodies()[13], 2.5, true); // Zusatz_IgM, shown as Abx (IgM)
    EXPECT_DOUBLE_EQ(r.asDouble("Zusatz_IgM_AI"), 2.0);
    Recalc_AI(r, "ZUSATZ_IgG", "IGG");
    EXPECT_TRUE(r.isEmpty("Zusatz_IgG_AI")); // no QSpec
    r.setDouble("fsme_igg_qspec", 3);
    Recalc_AI(r, "FSME_IGG", "IgG");
    EXPECT_DOUBLE_EQ(r.asDouble("FSME_IgG_AI"), 1.5);
    EXPECT_TRUE(r.asBoolean("FSME_IgG_b"));
}

TEST(AntibodyIndex, IndexThatCannotBeComputedIsEmptiedWithItsClass) {
    const struct {
        const char* what;
        double iggQ, iggLim, qSpec;
    } cases[] = {
        {"QSpec cleared", 2.1, 3.312, 0},
        {"QSpec at the guard", 2.1, 3.312, 0.0001},
        {"typed class quotient: limit 0", 2.0, 0, 12.8},
        {"no class quotient", 0, 3.312, 12.8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Record r = classValues(6.5, 3.312);
        qSpecExit(r, antibodies()[0], 12.8, true);
        ASSERT_TRUE(r.asBoolean("MEASLES_p")); // 3.865, raised
        r.setDouble("IGG_Q", c.iggQ);
        r.setDouble("IGG_LIM", c.iggLim);
        qSpecExit(r, antibodies()[0], c.qSpec, true);
        const AntibodyFields measles = AntibodyFields::of(0);
        for (FieldName f : {measles.ai, measles.n, measles.b, measles.p})
            EXPECT_TRUE(r.isEmpty(f)) << f.index();
    }
}

TEST(AntibodyIndex, ChainEmptiesIndexOfClearedQSpec) {
    Record r = classValues(2.0, 3.0, 5.0, 1.25);
    r.setDouble("MEASLES_QSpec", 2.5);
    r.setDouble("Borrelia_IgM_QSpec", 2.5);
    recalc_QSpec(r, true);
    r.clear("MEASLES_QSpec");
    r.setDouble("IGM_LIM", 0);
    recalc_QSpec(r, true);
    EXPECT_TRUE(r.isEmpty("MEASLES_AI"));
    EXPECT_TRUE(r.isEmpty("MEASLES_n"));
    EXPECT_TRUE(r.isEmpty("Borrelia_IgM_AI"));
    EXPECT_TRUE(r.isEmpty("Borrelia_IgM_p"));
}

TEST(AntibodyIndex, QSpecHeldByItsBox) {
    Record r = classValues(2.0, 3.0);
    qSpecExit(r, antibodies()[0], 250, true);
    EXPECT_EQ(r.asDouble("MEASLES_QSpec"), 100);
    EXPECT_DOUBLE_EQ(r.asDouble("MEASLES_AI"), 50);
}

TEST(AntibodyIndex, NothingWhileBrowsing) {
    Record r = classValues(2.1, 3.312);
    r.setDouble("MEASLES_QSpec", 1.9);
    const Record before = r;
    qSpecExit(r, antibodies()[0], 5, false);
    recalc_QSpec(r, false);
    aiChange(r, "MEASLES", 2, false);
    EXPECT_EQ(r, before);
}

TEST(AntibodyIndex, AllFourteenInOneStep) {
    Record r = classValues(2.0, 3.0, 5.0, 1.25);
    for (std::size_t i = 0; i < kAntibodies.size(); ++i)
        r.setDouble(AntibodyFields::of(i).qSpec, 2.5);
    recalc_QSpec(r, true);
    for (std::size_t i = 0; i < kAntibodies.size(); ++i)
        EXPECT_FALSE(r.isEmpty(AntibodyFields::of(i).ai)) << kAntibodies[i].key;
}

TEST(AntibodyIndex, TableOfAntibodies) {
    ASSERT_EQ(antibodies().size(), 14u);
    EXPECT_EQ(antibodies()[8].key, "TP_IgG");
    EXPECT_EQ(antibodies()[8].controlPrefix, "TP_IGG");
    EXPECT_EQ(antibodies()[12].caption, "Abx (IgG)");
    EXPECT_EQ(antibodies()[12].controlPrefix, "Abx_IgG");
    int igm = 0;
    for (const Antibody& ab : antibodies())
        igm += ab.igClass == "IgM";
    EXPECT_EQ(igm, 4);
}

} // namespace
} // namespace csf
