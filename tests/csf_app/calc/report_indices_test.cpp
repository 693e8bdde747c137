// The numbers behind the report: indices, fractions and amounts, barrier grades, the MRZ
// reaction and the sign of blood in the sample.
#include "example_cases.h"
#include "recalculation.h"
#include "report_indices.h"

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
    EXPECT_NEAR(*r.KAPPA_INDEX, 605.0 / 4.8, 1e-9);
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
        {10, 8, BarrierGrade::Mild},       {10.1, 8, BarrierGrade::Moderate},
        {20, 8, BarrierGrade::Moderate},   {20.1, 8, BarrierGrade::Severe},
        {12, 15, BarrierGrade::Normal},    {16, 15, BarrierGrade::Moderate},
        {29, 28, BarrierGrade::Severe},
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

TEST(ReportIndices, TypedQuotientAboveItsLimitHasNoAmount) {
    Record r;
    r.setDouble("ALB_Q", 5);
    r.setDouble("IGG_Q", 8);
    const ReportIndices indices = reportIndices(r);
    const ClassFinding& igg = indices.of(IgClass::IgG);
    EXPECT_TRUE(igg.aboveLimit);
    EXPECT_FALSE(igg.fractionPercent);
    EXPECT_FALSE(igg.amountMgL);
}

TEST(ReportIndices, MrzNeedsTwoOfThreeRaised) {
    Record r;
    r.setBoolean("MEASLES_p", true);
    r.setBoolean("HSV_p", true);
    EXPECT_FALSE(reportIndices(r).MRZ_REACTION);
    r.setBoolean("VZV_p", true);
    EXPECT_TRUE(reportIndices(r).MRZ_REACTION);
}

} // namespace
} // namespace csf
