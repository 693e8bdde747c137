// SPDX-License-Identifier: GPL-3.0-or-later
// The recalculation chain and the albumin colour check.
#include "csf_app/calc/albumin_check.h"
#include "csf_app/calc/recalculation.h"

#include <gtest/gtest.h>

#include <optional>

namespace csf {
namespace {

struct FieldValue {
    FieldName field;
    double value;
};

Record recordWith(std::initializer_list<FieldValue> values) {
    Record r;
    for (const auto& [field, value] : values)
        r.setDouble(field, value);
    return r;
}

TEST(Recalculation, MissingValueLeavesStoredQuotientAndLimit) {
    Record r = recordWith({{"ALB_C", 220},
                           {"ALB_S", 45},
                           {"IGG_C", 78},
                           {"IGG_Q", 7.7},
                           {"IGG_LIM", 1.1},
                           {"IGM_C", 0.5},
                           {"IGM_S", 0.01},
                           {"IGA_C", 3.1},
                           {"IGA_S", 2.5}});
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
    // The stored albumin quotient 20 is replaced by the first step before the limit is taken.
    Record r = recordWith({{"ALB_Q", 20}, {"ALB_C", 220}, {"ALB_S", 45}, {"IGG_C", 25}, {"IGG_S", 12}});
    recalc_Datensatz(r, true);
    EXPECT_DOUBLE_EQ(r.asDouble("IGG_LIM"), FIgGu(4.8));
}

TEST(Recalculation, NoAlbuminQuotientGivesZeroLimit) {
    Record r = recordWith({{"IGG_C", 25}, {"IGG_S", 12}});
    recalc_Datensatz(r, true);
    EXPECT_DOUBLE_EQ(r.asDouble("IGG_Q"), 2.1);
    EXPECT_FALSE(r.isEmpty("IGG_LIM"));
    EXPECT_EQ(r.asDouble("IGG_LIM"), 0);
}

TEST(Recalculation, BrowsingChangesNothingButChecksColour) {
    Record r = recordWith({{"AGE", 60},
                           {"ALB_C", 660},
                           {"ALB_S", 45},
                           {"ALB_Q", 8.1},
                           {"IGG_C", 25},
                           {"IGG_S", 12},
                           {"IGG_Q", 2.0},
                           {"MEASLES_QSpec", 4}});
    const Record before = r;
    EXPECT_TRUE(recalc_Datensatz(r, false));
    EXPECT_EQ(r, before);
}

TEST(Recalculation, LowSerumAlbuminStopsTheChain) {
    Record r = recordWith({{"ALB_C", 220}, {"ALB_S", 0.05}, {"IGG_C", 25}, {"IGG_S", 12}});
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

TEST(Recalculation, ColourInChainReadsAgeFieldHeldInTheAgeBoxRange) {
    const struct {
        std::optional<int> age; // AGE field, none: empty
        double albQ;
        bool red;
    } cases[] = {
        {std::nullopt, 9, false}, {60, 9, true},    {60, 8, false}, // limit 8
        {150, 13, true},          {150, 12, false},                 // held at 120: limit 12, not 14
        {3, 4.5, true},                                             // a child: limit 4
    };
    for (const auto& c : cases) {
        // Other fields that hold an age-like number must not be read in its place.
        Record r = recordWith({{"ALB_Q", c.albQ}, {"TP", 90}, {"Cell_Count", 90}});
        if (c.age)
            r.setInteger("AGE", *c.age);
        EXPECT_EQ(recalc_Datensatz(r, true), c.red) << c.age.value_or(-1) << " " << c.albQ;
        EXPECT_EQ(recalc_Datensatz(r, false), c.red) << "browsing";
    }
}

TEST(PunctureSite, AlwaysLumbar) {
    EXPECT_EQ(get_PunctureSpot(), 0);
    EXPECT_EQ(punctureSiteCaption(PunctureSite::LP), "LP");
    EXPECT_EQ(punctureSiteCaption(PunctureSite::andere), "andere");
}

} // namespace
} // namespace csf
