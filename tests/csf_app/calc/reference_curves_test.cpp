// SPDX-License-Identifier: GPL-3.0-or-later
// Reference curves, the age limit of the albumin quotient, the age reading and the
// intrathecal fraction.
#include "csf_app/calc/reference_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace csf {
namespace {

using A = IGX_art;
using T = IGX_Typ;

struct CurveCase {
    const char* name;
    double (*f)(double);
    double q;
    double expected; // to three decimals
};

TEST(ReferenceCurves, ValuesToThreeDecimals) {
    const CurveCase cases[] = {
        {"FIgGu", FIgGu, 5, 3.478},   {"FIgGl", FIgGl, 5, 1.415}, {"FIgAu", FIgAu, 5, 2.235},
        {"FIgAl", FIgAl, 5, 0.391},   {"FIgMu", FIgMu, 5, 0.968}, {"FIgMl", FIgMl, 5, 0.044},
        {"FIgMu", FIgMu, 2, 0.361},   {"FIgGu", FIgGu, 0, 0.578}, {"FIgGu", FIgGu, -5, 3.478},
        {"FIgMl", FIgMl, 0.1, 0.021},
    };
    for (const CurveCase& c : cases)
        EXPECT_NEAR(c.f(c.q), c.expected, 0.0005) << c.name << "(" << c.q << ")";
}

TEST(ReferenceCurves, CeaCurveIsTheIgACurve) {
    for (double q : {-3.0, 0.0, 0.7, 5.0, 42.0, 150.0})
        EXPECT_EQ(FCEAu(q), FIgAu(q)) << q;
}

TEST(ReferenceCurves, TableCurveMatchesCurveFunctions) {
    EXPECT_NEAR(static_cast<double>(Get_ALBQ(A::I_IgG, T::I_Lim, 5)), FIgGu(5), 1e-14);
    EXPECT_NEAR(static_cast<double>(Get_ALBQ(A::I_IgA, T::I_Low, 12)), FIgAl(12), 1e-14);
    EXPECT_NEAR(static_cast<double>(Get_ALBQ(A::i_IgM, T::I_Lim, 3)), FIgMu(3), 1e-14);
}

TEST(ReferenceCurves, MeanCurvesAtFive) {
    EXPECT_NEAR(static_cast<double>(Get_ALBQ(A::I_IgG, T::I_Mean, 5)), 2.334, 0.0005);
    EXPECT_NEAR(static_cast<double>(Get_ALBQ(A::I_IgA, T::I_Mean, 5)), 1.289, 0.0005);
    EXPECT_NEAR(static_cast<double>(Get_ALBQ(A::i_IgM, T::I_Mean, 5)), 0.304, 0.0005);
}

TEST(ReferenceCurves, TableCurveIsZeroWithoutQuotientOrCurve) {
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    for (A art : {A::I_None, A::I_Alb, A::I_IgG, A::I_IgA, A::i_IgM, A::I_CEA})
        for (T typ : {T::I_Lim, T::I_Mean, T::I_Low})
            for (long double q : {0.0L, -4.0L, nan})
                EXPECT_EQ(Get_ALBQ(art, typ, q), 0) << int(art) << " " << int(typ) << " " << double(q);
    EXPECT_EQ(Get_ALBQ(A::I_Alb, T::I_Lim, 5), 0);
    EXPECT_EQ(Get_ALBQ(A::I_CEA, T::I_Lim, 5), 0);
    EXPECT_EQ(Get_ALBQ(A::I_None, T::I_Mean, 5), 0);
}

TEST(ReferenceCurves, AgeLimitOfAlbuminQuotient) {
    const struct {
        double age, limit;
    } cases[] = {{0, 8},
                 {-2, 8},
                 {0.04, 28},
                 {0.1, 15},
                 {0.4, 10},
                 {0.55, 5},
                 {1, 4},
                 {4, 4},
                 {5, 4.333},
                 {15, 5},
                 {30, 6},
                 {60, 8},
                 {90, 10},
                 {std::numeric_limits<double>::quiet_NaN(), 8},
                 // each band ends just below its bound: the bound itself belongs to the next
                 {0.0499, 28},
                 {0.05, 15},
                 {0.3199, 15},
                 {0.32, 10},
                 {0.4999, 10},
                 {0.5, 5},
                 {0.5999, 5},
                 {0.6, 4},
                 {4.9999, 4},
                 {5.0, 4.333}};
    for (const auto& c : cases) {
        EXPECT_NEAR(altersfaktor(c.age, 1.0), c.limit, 0.0005) << c.age;
        EXPECT_EQ(altersfaktor(c.age, 1.0), altersfaktor(c.age, 3.7)) << c.age;
    }
}

TEST(ReferenceCurves, AgeReading) {
    const struct {
        const char* text;
        double PAge, age_qalb;
    } cases[] = {{" 45 ", 45, 45}, {"3", 3, 8},        {"", 0, 8},       {"abc", 0, 8},
                 {"4.5", 0, 8},    {"\t12\n", 12, 12}, {"8", 8, 8},      {"12 3", 0, 8},
                 {"-5", 0, 8},     {"120", 120, 120},  {"150", 120, 120}}; // held within the age box's range
    for (const auto& c : cases) {
        const AgeReading r = set_age(c.text);
        EXPECT_EQ(r.PAge, c.PAge) << '"' << c.text << '"';
        EXPECT_EQ(r.age_qalb, c.age_qalb) << '"' << c.text << '"';
    }
}

TEST(ReferenceCurves, IntrathecalFraction) {
    double igif = 0;
    EXPECT_NEAR(Calc_IF(A::I_IgG, T::I_Lim, 4.8, 6.5, 78, 12, igif), 49.05, 0.005);
    EXPECT_NEAR(igif, 38.26, 0.005);
}

TEST(ReferenceCurves, IntrathecalFractionGuards) {
    double igif = 0;
    // Quotient too small: the amount stays "not computed" and is still divided.
    EXPECT_DOUBLE_EQ(Calc_IF(A::I_IgG, T::I_Lim, 4.8, 0.001, 50, 12, igif), 2147483647.0 / 50 * 100);
    EXPECT_EQ(igif, 2147483647);
    // No CSF value: no fraction, but the amount is computed.
    EXPECT_EQ(Calc_IF(A::I_IgG, T::I_Lim, 4.8, 6.5, 0.001, 12, igif), 0);
    EXPECT_NEAR(igif, 38.26, 0.005);
    // Without a guard on the albumin quotient, 0 uses the curve at q = 0.
    Calc_IF(A::I_IgG, T::I_Lim, 0, 6.5, 78, 12, igif);
    EXPECT_NEAR(igif, (6.5 - FIgGu(0)) * 12, 1e-9);
}

TEST(ReferenceCurves, SynthesisFractionsUseTheLimitCurves) {
    double igif = 0;
    EXPECT_EQ(LSynIgG(4.8, 6.5, 12, 78), Calc_IF(A::I_IgG, T::I_Lim, 4.8, 6.5, 78, 12, igif));
    EXPECT_EQ(LSynIgA(6.6, 5.2, 2.5, 13), Calc_IF(A::I_IgA, T::I_Lim, 6.6, 5.2, 13, 2.5, igif));
    EXPECT_EQ(LSynIgM(6.6, 5.0, 1.4, 7), Calc_IF(A::i_IgM, T::I_Lim, 6.6, 5.0, 7, 1.4, igif));
    EXPECT_GT(LSynIgM(6.6, 5.0, 1.4, 7), 0);
    for (double q : {1.0, 4.8, 20.0})
        EXPECT_EQ(LSynCEA(q, 5.2, 2.5, 13), LSynIgA(q, 5.2, 2.5, 13) / 1000) << q;
}

} // namespace
} // namespace csf
