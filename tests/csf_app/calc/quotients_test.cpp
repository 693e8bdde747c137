// SPDX-License-Identifier: GPL-3.0-or-later
// Quotient formulas and their rounding.
#include "csf_app/calc/quotients.h"

#include <gtest/gtest.h>

namespace csf {
namespace {

struct QuotientCase {
    Analyte analyte;
    double c, s, q;
};

TEST(Quotients, RoundingOfEachFormula) {
    const QuotientCase cases[] = {
        {Analyte::Alb, 220, 45, 4.8}, // 4.888 cut, not rounded
        {Analyte::Alb, 250, 40, 6.2}, // 6.25 cut
        {Analyte::Alb, 660, 45, 14.6},
        {Analyte::Alb, 220, 0.06, 2200},  // serum taken in tenths: 22000 div 1
        {Analyte::Alb, 220, 44.96, 4.8},  // serum 449.6 tenths rounds to 450
        {Analyte::Alb, 224.996, 45, 5.0}, // CSF 22499.6 hundredths rounds to 22500, not cut to 22499
        {Analyte::Alb, 224.994, 45, 4.9}, // 22499.4 rounds down to 22499
        {Analyte::IgG, 25, 12, 2.1},
        {Analyte::IgG, 78, 12, 6.5},
        {Analyte::IgG, 2.5, 2, 1.2}, // 12.5 to even
        {Analyte::IgG, 3.5, 2, 1.8}, // 17.5 to even
        {Analyte::IgA, 3.1, 2.5, 1.2},
        {Analyte::IgM, 7.0, 1.4, 5.0},
        {Analyte::VEXA, 0.1, 11, 9.1},
        {Analyte::VEXA, 12.1, 20, 605.0},
        {Analyte::VEXA, 0.25, 100, 2.5},  // 25.0 stays
        {Analyte::VEXA, 0.45, 2000, 0.2}, // 2.25 to 2
        {Analyte::VEXA, 0.5, 2000, 0.2},  // tie 2.5 to even 2
        {Analyte::VEXA, 1.5, 2000, 0.8},  // tie 7.5 to even 8
    };
    for (const QuotientCase& c : cases)
        EXPECT_DOUBLE_EQ(analyteRule(c.analyte).quotient(c.c, c.s), c.q)
            << int(c.analyte) << " C " << c.c << " S " << c.s;
}

TEST(Quotients, SerumAlbuminBelowHalfATenthCannotFormQuotient) {
    for (double s : {0.011, 0.05}) {
        try {
            albuminQuotient(220, s);
            FAIL() << "no error for serum albumin " << s;
        } catch (const CalcError& e) {
            EXPECT_STREQ(e.what(), "Serum albumin too low to form the albumin quotient");
        }
    }
}

TEST(Quotients, PresenceStartsAboveOneHundredth) {
    EXPECT_FALSE(isPresent(0.01));
    EXPECT_FALSE(isPresent(0));
    EXPECT_FALSE(isPresent(-3));
    EXPECT_TRUE(isPresent(0.0101));
}

TEST(Quotients, AnalyteFieldsAndLimits) {
    const AnalyteRule& iga = analyteRule(Analyte::IgA);
    EXPECT_EQ(iga.q, FieldName("IGA_Q"));
    EXPECT_EQ(iga.lim, FieldName("IGA_LIM"));
    EXPECT_EQ(iga.art, IGX_art::I_IgA);
    EXPECT_FALSE(iga.chainWritesLimit);
    EXPECT_TRUE(analyteRule(Analyte::IgM).chainWritesLimit);
    EXPECT_EQ(analyteRule(Analyte::IgM).art, IGX_art::i_IgM);
    EXPECT_FALSE(analyteRule(Analyte::Alb).lim);
    EXPECT_EQ(analyteRule(Analyte::VEXA).qBox.max, 1000000);
    EXPECT_EQ(analyteRule(Analyte::Alb).qBox.max, 200000);
}

} // namespace
} // namespace csf
