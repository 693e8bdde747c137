// SPDX-License-Identifier: GPL-3.0-or-later
// Entry rules: what boxes and fields receive when the user leaves a box of an analyte.
#include "csf_app/calc/entry_rules.h"

#include <gtest/gtest.h>

#include <cmath>

namespace csf {
namespace {

struct EntryCase {
    const char* what;
    Analyte analyte;
    EntryBoxes in;
    bool quotientTyped; // the Q box is left having been typed into
    double albQ;
    EntryBoxes out;
    double limit;
    EntryEffect effect;
};

TEST(EntryRules, BoxesAndLimitAfterLeavingABox) {
    const double lim48 = static_cast<double>(Get_ALBQ(IGX_art::I_IgG, IGX_Typ::I_Lim, 4.8));
    using enum EntryEffect;
    const EntryCase cases[] = {
        {"derived from C and S", Analyte::IgG, {78, 12, 0}, false, 4.8, {78, 12, 6.5}, lim48, Derived},
        {"derived Q replaces a typed Q",
         Analyte::IgG,
         {78, 12, 5.0},
         true,
         4.8,
         {78, 12, 6.5},
         lim48,
         Derived},
        {"C and S typed after a typed Q", Analyte::Alb, {250, 40, 4.8}, false, 0, {250, 40, 6.2}, 0, Derived},
        {"typed Q with only S clears C and S",
         Analyte::IgG,
         {0, 12, 5.0},
         true,
         4.8,
         {0, 0, 5.0},
         0,
         ConcentrationsCleared},
        {"typed Q with only C clears C and S",
         Analyte::IgM,
         {3, 0.01, 5.0},
         true,
         4.8,
         {0, 0, 5.0},
         0,
         ConcentrationsCleared},
        {"leaving C beside a quotient keeps S", Analyte::Alb, {0, 45, 4.8}, false, 0, {0, 45, 4.8}, 0, None},
        {"leaving S beside a quotient keeps C",
         Analyte::IgG,
         {250, 0, 4.8},
         false,
         4.8,
         {250, 0, 4.8},
         0,
         None},
        {"typed Q alone is kept", Analyte::IgG, {0, 0, 5.0}, true, 4.8, {0, 0, 5.0}, 0, None},
        {"typed Q of exactly 0.01 is missing",
         Analyte::IgG,
         {0, 12, 0.01},
         true,
         4.8,
         {0, 12, 0.01},
         0,
         None},
        {"typed Q just above 0.01",
         Analyte::IgG,
         {0, 12, 0.011},
         true,
         4.8,
         {0, 0, 0.011},
         0,
         ConcentrationsCleared},
        {"C of 0.01 is missing", Analyte::Alb, {0.01, 45, 0}, false, 0, {0.01, 45, 0}, 0, None},
        {"C of 0.01 with a typed Q",
         Analyte::Alb,
         {0.01, 45, 3.0},
         true,
         0,
         {0, 0, 3.0},
         0,
         ConcentrationsCleared},
        {"no albumin quotient, no limit", Analyte::IgG, {78, 12, 0}, false, 0, {78, 12, 6.5}, 0, Derived},
        {"IgA has a limit in the entry rule",
         Analyte::IgA,
         {3.1, 2.5, 0},
         false,
         4.8,
         {3.1, 2.5, 1.2},
         FIgAu(4.8),
         Derived},
        {"albumin", Analyte::Alb, {220, 45, 0}, false, 0, {220, 45, 4.8}, 0, Derived},
        {"VEXA", Analyte::VEXA, {12.1, 20, 0}, false, 0, {12.1, 20, 605.0}, 0, Derived},
    };
    for (const EntryCase& c : cases) {
        const EntryResult r = runEntry(c.analyte, c.in, c.albQ, {true, true, c.quotientTyped});
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(r.ran);
        EXPECT_TRUE(r.error.empty());
        EXPECT_FALSE(r.quotientHeld);
        EXPECT_EQ(r.effect, c.effect);
        EXPECT_DOUBLE_EQ(r.boxes.c, c.out.c);
        EXPECT_DOUBLE_EQ(r.boxes.s, c.out.s);
        EXPECT_DOUBLE_EQ(r.boxes.q, c.out.q);
        EXPECT_NEAR(r.limit, c.limit, 1e-12);
    }
}

TEST(EntryRules, DerivedQuotientAboveTheBoxRangeIsHeldAndSaidSo) {
    const EntryResult igg = IgG_Entry({100000, 0.02, 0}, 4.8, {});
    EXPECT_TRUE(igg.quotientHeld);
    EXPECT_EQ(igg.boxes.q, 200000);
    const EntryResult vexa = VEXA_Entry({1000, 0.02, 0}, {});
    EXPECT_TRUE(vexa.quotientHeld);
    EXPECT_EQ(vexa.boxes.q, 1000000);
    EXPECT_FALSE(VEXA_Entry({1000, 1, 0}, {}).quotientHeld); // exactly the top of the range
}

TEST(EntryRules, NothingWithoutCalcOrEditing) {
    for (EntryContext ctx : {EntryContext{false, true}, EntryContext{true, false}}) {
        const EntryResult r = IgG_Entry({78, 12, 0}, 4.8, ctx);
        EXPECT_FALSE(r.ran);
        Record rec;
        rec.setDouble("IGG_Q", 1.0);
        storeEntry(rec, Analyte::IgG, r);
        EXPECT_EQ(rec.asDouble("IGG_Q"), 1.0);
        EXPECT_TRUE(rec.isEmpty("IGG_C"));
    }
}

TEST(EntryRules, StoreWritesAllFourFields) {
    Record rec;
    rec.setDouble("IGG_LIM", 9.9);
    storeEntry(rec, Analyte::IgG, IgG_Entry({0, 12, 5.0}, 4.8, {true, true, true}));
    EXPECT_EQ(rec.asDouble("IGG_Q"), 5.0);
    EXPECT_FALSE(rec.isEmpty("IGG_C"));
    EXPECT_EQ(rec.asDouble("IGG_C"), 0);
    EXPECT_EQ(rec.asDouble("IGG_S"), 0);
    EXPECT_FALSE(rec.isEmpty("IGG_LIM"));
    EXPECT_EQ(rec.asDouble("IGG_LIM"), 0);

    storeEntry(rec, Analyte::VEXA, VEXA_Entry({0.1, 11, 0}, {}));
    EXPECT_DOUBLE_EQ(rec.asDouble("VEXA_Q"), 9.1);
    EXPECT_TRUE(rec.isEmpty("VEXA_LIM"));
}

TEST(EntryRules, LowSerumAlbuminWritesConcentrationsAndEmptiesTheOldQuotient) {
    const EntryResult r = Alb_Entry({220, 0.05, 3.3}, {}, "60");
    EXPECT_TRUE(r.ran);
    EXPECT_EQ(r.error, "Serum albumin too low to form the albumin quotient");
    EXPECT_FALSE(r.albQRed.has_value()); // no colour check after the error
    Record rec;
    rec.setDouble("ALB_Q", 3.3);
    storeEntry(rec, Analyte::Alb, r);
    EXPECT_TRUE(rec.isEmpty("ALB_Q"));
    EXPECT_EQ(rec.asDouble("ALB_C"), 220);
    EXPECT_EQ(rec.asDouble("ALB_S"), 0.05);
}

TEST(EntryRules, AlbuminEntryChecksColourAlsoWithoutCalc) {
    EXPECT_EQ(Alb_Entry({660, 45, 0}, {}, "60").albQRed, true);  // 14.6 above 8
    EXPECT_EQ(Alb_Entry({220, 45, 0}, {}, "60").albQRed, false); // 4.8
    EXPECT_EQ(Alb_Entry({0, 0, 9.0}, {false, true}, "60").albQRed, true);
    EXPECT_EQ(Alb_Entry({0, 0, 9.0}, {false, true}, "").albQRed, false);
}

} // namespace
} // namespace csf
