// SPDX-License-Identifier: GPL-3.0-or-later
// The numbers behind the report: indices, fractions and amounts, barrier grades, the MRZ
// reaction and the sign of blood in the sample.
#include "csf_app/calc/antibodies.h"
#include "csf_app/calc/antibody_index.h"
#include "csf_app/calc/recalculation.h"
#include "csf_app/calc/report_indices.h"
#include "tests/support/example_case_values.h"

#include <gtest/gtest.h>

namespace csf {
namespace {

Record exampleCase(int i) {
    Record r;
    copyExample(test::exampleCases()[i], r);
    recalc_Datensatz(r, true);
    return r;
}

TEST(ReportIndices, Case5IndicesFractionsAndAmounts) {
    const ReportIndices r = reportIndices(exampleCase(4));
    ASSERT_TRUE(r.KAPPA_INDEX && r.IGG_INDEX);
    EXPECT_NEAR(*r.KAPPA_INDEX, 605.0 / (220.0 / 45), 1e-9);
    EXPECT_TRUE(r.kappaIndexRaised);
    EXPECT_NEAR(*r.IGG_INDEX, 6.5 / 4.8, 1e-9);
    EXPECT_TRUE(r.iggIndexRaised);

    const ClassFinding& igg = r.of(IgClass::IgG);
    EXPECT_TRUE(igg.aboveLimit);
    EXPECT_NEAR(igg.limit, 3.312, 5e-4);
    EXPECT_NEAR(*igg.amountMgL, 38.26, 5e-3); // (6.5 - 3.312) × 12 g/l
    EXPECT_NEAR(*igg.fractionPercent, 49.05, 5e-3);

    // The kappa limit at 4.8 is 3.27·√(4.8² + 33) − 8.2 = 16.28; its serum value is in mg/l.
    const ClassFinding& kappa = r.of(IgClass::Kappa);
    EXPECT_NEAR(kappa.limit, 16.28, 5e-3);
    EXPECT_NEAR(*kappa.amountMgL, (605 - kappa.limit) * 20 / 1000, 1e-9);
    EXPECT_NEAR(*kappa.fractionPercent, *kappa.amountMgL / 12.1 * 100, 1e-9);

    for (IgClass cls : {IgClass::IgA, IgClass::IgM}) {
        EXPECT_FALSE(r.of(cls).aboveLimit);
        EXPECT_EQ(r.of(cls).fractionPercent, 0.0);
        EXPECT_EQ(r.of(cls).amountMgL, 0.0);
    }
    EXPECT_EQ(r.BARRIER, BarrierGrade::Normal);
    EXPECT_TRUE(r.MRZ_REACTION);
    EXPECT_EQ(r.mrzRaisedCount, 3);
    EXPECT_FALSE(r.bloodSuspected);
}

TEST(ReportIndices, BarrierGradesAtTheirBounds) {
    struct Case {
        double albQ, ageLimit;
        BarrierGrade grade;
    };
    const Case cases[] = {
        {0, 8, BarrierGrade::NotAssessed}, {0.01, 8, BarrierGrade::NotAssessed},
        {8.0, 8, BarrierGrade::Normal},    {8.1, 8, BarrierGrade::Mild},
        {12, 8, BarrierGrade::Mild},       {12.1, 8, BarrierGrade::Moderate},
        {24, 8, BarrierGrade::Moderate},   {24.1, 8, BarrierGrade::Severe},
        {12, 15, BarrierGrade::Normal},    {16, 15, BarrierGrade::Mild},
        {29, 28, BarrierGrade::Mild},      {85, 28, BarrierGrade::Severe},
    };
    for (const Case& c : cases)
        EXPECT_EQ(barrierGrade(c.albQ, c.ageLimit), c.grade) << c.albQ << " at limit " << c.ageLimit;
}

TEST(ReportIndices, KappaCutOffIsTheCallersSetting) {
    const Record r = exampleCase(0); // kappa index 9.1 / 4.8 = 1.896
    EXPECT_FALSE(reportIndices(r).kappaIndexRaised);
    EXPECT_FALSE(reportIndices(r, 1.9).kappaIndexRaised);
    EXPECT_TRUE(reportIndices(r, 1.8).kappaIndexRaised);
    EXPECT_DOUBLE_EQ(reportIndices(r, 1.8).kappaCutoff, 1.8);
}

TEST(ReportIndices, IndicesNeedBothQuotients) {
    Record r;
    r.setDouble("IGG_Q", 5);
    r.setDouble("VEXA_Q", 50);
    const ReportIndices noAlbumin = reportIndices(r);
    EXPECT_FALSE(noAlbumin.KAPPA_INDEX);
    EXPECT_FALSE(noAlbumin.IGG_INDEX);
    EXPECT_EQ(noAlbumin.BARRIER, BarrierGrade::NotAssessed);
    EXPECT_FALSE(noAlbumin.of(IgClass::IgG).measured);
}

TEST(ReportIndices, TypedQuotientAboveItsLimitHasAFractionButNoAmount) {
    Record r;
    r.setDouble("ALB_Q", 5);
    r.setDouble("IGG_Q", 8);
    const ReportIndices indices = reportIndices(r);
    const ClassFinding& igg = indices.of(IgClass::IgG);
    EXPECT_TRUE(igg.aboveLimit);
    ASSERT_TRUE(igg.fractionPercent);
    EXPECT_NEAR(*igg.fractionPercent, (1 - igg.limit / 8) * 100, 1e-9);
    EXPECT_FALSE(igg.amountMgL);
}

TEST(ReportIndices, IndicesAtExactlyTheirCutoffsAreNotRaised) {
    // Every one-decimal albumin quotient from 0.1 to 200 with the quotient that makes the index
    // exactly 0.7 (IgG) or exactly the kappa cut-off.
    for (int tenths = 1; tenths <= 2000; ++tenths) {
        Record r;
        const double albQ = tenths / 10.0;
        r.setDouble("ALB_Q", albQ);
        r.setDouble("IGG_Q", tenths * 7 / 100.0);
        r.setDouble("VEXA_Q", tenths * 61 / 100.0);
        const ReportIndices at = reportIndices(r);
        EXPECT_FALSE(at.iggIndexRaised) << albQ;
        EXPECT_FALSE(at.kappaIndexRaised) << albQ;
        r.setDouble("IGG_Q", (tenths * 7 + 1) / 100.0);
        r.setDouble("VEXA_Q", (tenths * 61 + 1) / 100.0);
        const ReportIndices above = reportIndices(r);
        // Above the adult albumin limit of 8 the IgG index is not judged: the curve decides.
        EXPECT_EQ(above.iggIndexCurveDecides, albQ > 8) << albQ;
        EXPECT_EQ(above.iggIndexRaised, albQ <= 8) << albQ;
        EXPECT_TRUE(above.kappaIndexRaised) << albQ;
    }
    Record r;
    r.setDouble("ALB_Q", 4);
    r.setDouble("VEXA_Q", 17);
    EXPECT_FALSE(reportIndices(r, 4.25).kappaIndexRaised);
    EXPECT_TRUE(reportIndices(r, 4.2).kappaIndexRaised);
}

TEST(ReportIndices, MrzIsNegativeOnlyWhenTheUntestedCannotMakeItPositive) {
    struct Case {
        double measles, rubella, vzv; // 0: not tested
        MrzReaction reaction;
        std::string_view text;
    };
    // Indices over 1.6 are raised. HSV does not count.
    const Case cases[] = {
        {0, 0, 0, MrzReaction::NotTested, "not tested"},
        {3, 0, 0, MrzReaction::NotConclusive, "not conclusive (rubella and VZV not tested)"},
        {3, 1, 0, MrzReaction::NotConclusive, "not conclusive (VZV not tested)"},
        {1, 0, 0, MrzReaction::NotConclusive, "not conclusive (rubella and VZV not tested)"},
        {1, 1, 0, MrzReaction::Negative, "negative"},
        {3, 0, 2, MrzReaction::Positive, "positive"},
        {1, 1, 1, MrzReaction::Negative, "negative"},
        {3, 3, 3, MrzReaction::Positive, "positive"},
        {0.0045, 1, 0, MrzReaction::Negative, "negative"}, // an index under 0.01 is computed
    };
    for (const Case& c : cases) {
        Record r;
        const double values[] = {c.measles, c.rubella, c.vzv};
        for (std::size_t i = 0; i < 3; ++i)
            if (values[i] > 0)
                aiChange(r, kAntibodies[i].key, values[i], true);
        aiChange(r, "HSV", 3, true);
        const ReportIndices idx = reportIndices(r);
        EXPECT_EQ(idx.mrz, c.reaction) << c.measles << " " << c.rubella << " " << c.vzv;
        EXPECT_EQ(mrzReactionText(idx), c.text) << c.measles << " " << c.rubella << " " << c.vzv;
        EXPECT_EQ(idx.MRZ_REACTION, c.reaction == MrzReaction::Positive);
    }
}

TEST(ReportIndices, BarrierBoundsAtAnAgeAreExactInDecimal) {
    struct Case {
        double albQ, age;
        BarrierGrade grade;
    };
    // Limits: 78 years 9.2, 80 years 9.333..., 49 years 7.2666...
    const Case cases[] = {
        {13.8, 78, BarrierGrade::Mild},     {13.81, 78, BarrierGrade::Moderate},
        {27.6, 78, BarrierGrade::Moderate}, {27.61, 78, BarrierGrade::Severe},
        {28.0, 80, BarrierGrade::Moderate}, {28.01, 80, BarrierGrade::Severe},
        {14.0, 80, BarrierGrade::Mild},     {9.2, 78, BarrierGrade::Normal},
        {7.3, 49, BarrierGrade::Mild},      {7.2, 49, BarrierGrade::Normal},
        {42, 0.01, BarrierGrade::Mild},     {42.1, 0.01, BarrierGrade::Moderate},
    };
    for (const Case& c : cases)
        EXPECT_EQ(barrierGradeAtAge(c.albQ, c.age), c.grade) << c.albQ << " at " << c.age << " years";
}

TEST(ReportIndices, AgeAtSamplingDrivesTheAgeLimit) {
    Record r;
    r.setInteger("AGE", 40);
    r.setDouble("ALB_Q", 12);
    EXPECT_DOUBLE_EQ(reportIndices(r).albAgeLimit, 40 / 15.0 + 4);
    EXPECT_FALSE(reportIndices(r).ageFromDates);
    r.setValue("Geburtsdatum", parseDate("2024-03-01"));
    r.setValue("SAMPLE_DATE", parseDate("2024-03-11"));
    const ReportIndices newborn = reportIndices(r);
    EXPECT_TRUE(newborn.ageFromDates);
    EXPECT_DOUBLE_EQ(newborn.albAgeLimit, 28);
    EXPECT_EQ(newborn.BARRIER, BarrierGrade::Normal);
    EXPECT_EQ(r.asInteger("AGE"), 40);
}

} // namespace
} // namespace csf
