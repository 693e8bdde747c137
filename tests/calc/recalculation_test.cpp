// The recalculation chain and the albumin colour check.
#include "albumin_check.h"
#include "recalculation.h"

#include <gtest/gtest.h>

namespace csf {
namespace {

TEST(Recalculation, MissingValueLeavesStoredQuotientAndLimit) {
    Record r;
    r.setDouble("ALB_C", 220);
    r.setDouble("ALB_S", 45);
    r.setDouble("IGG_C", 78);
    r.setDouble("IGG_Q", 7.7);
    r.setDouble("IGG_LIM", 1.1);
    r.setDouble("IGM_C", 0.5);
    r.setDouble("IGM_S", 0.01);
    r.setDouble("IGA_C", 3.1);
    r.setDouble("IGA_S", 2.5);
    recalc_Datensatz(r, true);
    EXPECT_DOUBLE_EQ(r.asDouble("ALB_Q"), 4.8);
    EXPECT_EQ(r.asDouble("IGG_Q"), 7.7);
    EXPECT_EQ(r.asDouble("IGG_LIM"), 1.1);
    EXPECT_TRUE(r.isEmpty("IGG_S")); // never written by the chain
    EXPECT_TRUE(r.isEmpty("IGM_Q"));
    EXPECT_TRUE(r.isEmpty("IGM_LIM"));
    EXPECT_DOUBLE_EQ(r.asDouble("IGA_Q"), 1.2);
    EXPECT_TRUE(r.isEmpty("IGA_LIM"));
}

TEST(Recalculation, LimitUsesAlbuminQuotientOfFirstStep) {
    Record r;
    r.setDouble("ALB_Q", 20); // stale value replaced by the first step
    r.setDouble("ALB_C", 220);
    r.setDouble("ALB_S", 45);
    r.setDouble("IGG_C", 25);
    r.setDouble("IGG_S", 12);
    recalc_Datensatz(r, true);
    EXPECT_DOUBLE_EQ(r.asDouble("IGG_LIM"), FIgGu(4.8));
}

TEST(Recalculation, NoAlbuminQuotientGivesZeroLimit) {
    Record r;
    r.setDouble("IGG_C", 25);
    r.setDouble("IGG_S", 12);
    recalc_Datensatz(r, true);
    EXPECT_DOUBLE_EQ(r.asDouble("IGG_Q"), 2.1);
    EXPECT_FALSE(r.isEmpty("IGG_LIM"));
    EXPECT_EQ(r.asDouble("IGG_LIM"), 0);
}

TEST(Recalculation, BrowsingChangesNothingButChecksColour) {
    Record r;
    r.setInteger("AGE", 60);
    r.setDouble("ALB_C", 660);
    r.setDouble("ALB_S", 45);
    r.setDouble("ALB_Q", 8.1);
    r.setDouble("IGG_C", 25);
    r.setDouble("IGG_S", 12);
    r.setDouble("IGG_Q", 2.0);
    r.setDouble("MEASLES_QSpec", 4);
    const Record before = r;
    EXPECT_TRUE(recalc_Datensatz(r, false));
    EXPECT_EQ(r, before);
}

TEST(Recalculation, LowSerumAlbuminStopsTheChain) {
    Record r;
    r.setDouble("ALB_C", 220);
    r.setDouble("ALB_S", 0.05);
    r.setDouble("IGG_C", 25);
    r.setDouble("IGG_S", 12);
    EXPECT_THROW(recalc_Datensatz(r, true), CalcError);
    EXPECT_TRUE(r.isEmpty("ALB_Q"));
    EXPECT_TRUE(r.isEmpty("IGG_Q"));
}

TEST(Recalculation, ColourCheckAgainstAgeLimit) {
    const struct {
        const char* age;
        double albQ;
        bool red;
    } cases[] = {{"60", 8.1, true}, {"60", 8.0, false},  {"3", 4.5, true},
                 {"3", 4.0, false}, {"", 50, false},     {"x", 50, false},
                 {"0", 50, false},  {" 60 ", 8.1, true}, {"-5", 50, false}};
    for (const auto& c : cases)
        EXPECT_EQ(Alb_CheckColor(c.age, c.albQ), c.red) << '"' << c.age << "\" " << c.albQ;
}

TEST(Recalculation, ColourInChainReadsAgeField) {
    Record r;
    r.setDouble("ALB_Q", 9);
    EXPECT_FALSE(recalc_Datensatz(r, true)); // no age
    r.setInteger("AGE", 60);
    EXPECT_TRUE(recalc_Datensatz(r, true));
}

TEST(PunctureSite, AlwaysLumbar) {
    EXPECT_EQ(get_PunctureSpot(), 0);
    EXPECT_EQ(punctureSiteCaption(PunctureSite::LP), "LP");
    EXPECT_EQ(punctureSiteCaption(PunctureSite::andere), "andere");
}

} // namespace
} // namespace csf
