// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/row_recalc.h"

#include "cohort_stats/core/text_rules.h"
#include "tests/cohort_stats/core/example_row.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace cohort {
namespace {

CohortRow sampleRow(double albCsf, double albSer, double albQ, double vexaCsf, double vexaSer, double vexaQ) {
    CohortRow row;
    row.setReal("ALB (CSF)", albCsf);
    row.setReal("ALB (Ser)", albSer);
    row.setReal("ALB (Q)", albQ);
    row.setReal("VEXA (CSF)", vexaCsf);
    row.setReal("VEXA (Ser)", vexaSer);
    row.setReal("VEXA (Q)", vexaQ);
    return row;
}

// The stored value of a field, or nothing when it is empty.
std::optional<double> stored(const CohortRow& row, std::string_view field) {
    if (row.isEmpty(field)) {
        return std::nullopt;
    }
    return row.real(field);
}

TEST(RecalcRow, TemplateRowGetsItsQuotientsAndDerivedValues) {
    CohortRow row = sampleRow(148, 47.4, 3.122362869, 0.8, 11.89, 0);
    ASSERT_TRUE(Recalc_Row(row));
    testing::expectExampleADerived(row);
}

TEST(RecalcRow, SampleBelowTheCurvesHasNegativeAmountsAndNoFractions) {
    CohortRow row = sampleRow(0, 0, 5, 0.1, 20, 0); // VEXA (Q) 5 lies below both curves at QAlb 5
    ASSERT_TRUE(Recalc_Row(row));
    EXPECT_LT(row.real("VEXA LOC"), 0);
    EXPECT_LT(row.real("VEXA Loc (mean)"), 0);
    EXPECT_TRUE(row.isEmpty("VEXA IF"));
    EXPECT_TRUE(row.isEmpty("VEXA IF (mean)"));
    EXPECT_EQ(row.real("ALB (Q)"), 5); // kept: no concentrations
}

// A kappa CSF value of exactly 0.001 is no value: no fraction, however small the divisor.
TEST(RecalcRow, CsfValueOfExactlyTheGuardGivesNoFraction) {
    CohortRow row = sampleRow(148, 47.4, 0, 0.001, 11.89, 67.2);
    Recalc_Row(row);
    EXPECT_TRUE(row.isEmpty("VEXA IF"));
    EXPECT_TRUE(row.isEmpty("VEXA IF (mean)"));
    EXPECT_FALSE(row.isEmpty("VEXA LOC"));
}

TEST(RecalcRow, JudgesUsabilityByBothQuotients) {
    struct Case {
        double albCsf, albSer, albQ, vexaCsf, vexaSer, vexaQ;
        bool usable;
    };
    const Case cases[] = {
        {148, 47.4, 0, 0.8, 11.89, 0, true},  {0, 0, 3.1, 0, 0, 67.2, true}, // quotients taken over
        {0, 0, 0.01, 0, 0, 67.2, false},                                     // not above 0.01
        {148, 0, 0, 0.8, 11.89, 0, false},                                   // albumin serum missing
        {148, 47.4, 0, 0.8, 0, 0.005, false},
    };
    for (const Case& c : cases) {
        CohortRow row = sampleRow(c.albCsf, c.albSer, c.albQ, c.vexaCsf, c.vexaSer, c.vexaQ);
        EXPECT_EQ(Recalc_Row(row), c.usable) << c.albCsf << " " << c.albQ << " " << c.vexaQ;
    }
}

TEST(DerivedValues, StoresWhatTheSampleAllows) {
    struct Expected {
        const char* field;
        std::optional<double> value; // nothing: the field stays empty
        double tolerance = 0;
    };
    struct Case {
        const char* what;
        CohortRow row;
        double albQ;
        std::vector<Expected> expected;
    };
    CohortRow withLimit = sampleRow(0, 0, 3.1, 0.8, 0.01, 67.2);
    withLimit.setReal("Q LIM", 42);
    const std::vector<Case> cases = {
        {"low serum leaves the previous values", withLimit, 3.1, {{"Q LIM", 42}, {"VEXA LOC", std::nullopt}}},
        {"missing CSF stores amounts but no fractions",
         sampleRow(0, 0, 3.1, 0, 11.89, 67.2),
         3.1,
         {{"VEXA IF", std::nullopt},
          {"VEXA IF (mean)", std::nullopt},
          {"VEXA LOC", 0.643},
          {"VEXA Loc (mean)", 0.705}}},
        {"missing quotient stores the huge fraction and no amount",
         sampleRow(0, 0, 3.1, 0.8, 11.89, 0),
         3.1,
         {{"VEXA LOC", std::nullopt}, {"VEXA IF", 2147483647.0 / 0.8 * 100, 1}}},
        // The limit curve is evaluated at 0: 3.27 * sqrt(33) - 8.2 = 10.585
        {"zero albumin quotient empties the reference quotients",
         sampleRow(0, 0, 0, 0.8, 11.89, 67.2),
         0,
         {{"Q LIM", std::nullopt}, {"Q MEAN", std::nullopt}, {"VEXA LOC", 0.673}}},
    };
    const double kEmpty = std::numeric_limits<double>::quiet_NaN(); // no value is near it
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CohortRow row = c.row;
        storeDerivedValues(row, c.albQ);
        for (const Expected& e : c.expected) {
            const std::optional<double> value = stored(row, e.field);
            if (e.value) {
                EXPECT_NEAR(value.value_or(kEmpty), *e.value, e.tolerance) << e.field;
            } else {
                EXPECT_FALSE(value.has_value()) << e.field;
            }
        }
    }
}

// Every number a cell takes lies within kLargestTypedNumber; at the ends of that range, with the
// smallest values a quotient is computed from, every derived value stays finite.
TEST(RecalcRow, ValuesAtTheEndsOfTheCellRangeGiveFiniteResults) {
    const double ends[] = {kLargestTypedNumber, 0.0011, 0.02};
    for (const double albCsf : ends) {
        for (const double albSer : ends) {
            for (const double vexaCsf : ends) {
                for (const double vexaSer : ends) {
                    CohortRow row = sampleRow(albCsf, albSer, 0, vexaCsf, vexaSer, 0);
                    Recalc_Row(row);
                    for (std::size_t field = 0; field < kFieldCount; ++field) {
                        if (fieldDefs()[field].type == FieldType::Real) {
                            EXPECT_TRUE(std::isfinite(row.real(field)))
                                << fieldDefs()[field].name << " " << albCsf << " " << albSer << " " << vexaCsf
                                << " " << vexaSer;
                        }
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace cohort
