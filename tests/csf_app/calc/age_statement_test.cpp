// SPDX-License-Identifier: GPL-3.0-or-later
// The age in words as window and report say it: the age at sampling in days, months or years,
// a typed age the dates outrank, and no age leaving the adult limit.
#include "csf_app/calc/age_statement.h"

#include <gtest/gtest.h>

#include <optional>

namespace csf {
namespace {

Date ymd(int y, unsigned m, unsigned d) {
    return Date{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
}

TEST(AgeStatement, AgeAtSamplingInDaysMonthsOrYears) {
    struct Case {
        Date birth, sampling;
        const char* text;
    } cases[] = {
        {ymd(2025, 1, 1), ymd(2025, 1, 2), "1 day"},        {ymd(2025, 1, 1), ymd(2025, 2, 11), "41 days"},
        {ymd(2025, 1, 1), ymd(2025, 3, 1), "59 days"},      {ymd(2025, 1, 1), ymd(2025, 3, 2), "2 months"},
        {ymd(2025, 1, 31), ymd(2025, 4, 30), "2 months"}, // not yet three: the 31st has not come
        {ymd(2023, 1, 15), ymd(2024, 12, 15), "23 months"}, {ymd(2023, 1, 15), ymd(2025, 1, 15), "2 years"},
        {ymd(1974, 6, 1), ymd(2026, 5, 31), "51 years"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(samplingAgeText(c.birth, c.sampling), c.text)
            << formatDate(c.birth) << " -> " << formatDate(c.sampling);
}

TEST(AgeStatement, SaysWhichAgeTheLimitsUse) {
    struct Case {
        const char* name;
        std::optional<Date> birth, sampling;
        std::optional<int> typedAge;
        double albQ;
        const char* text;
    } cases[] = {
        {"dates", ymd(2025, 1, 1), ymd(2025, 2, 11), std::nullopt, 5, "Age at sampling: 41 days"},
        {"dates outrank another typed age", ymd(1988, 6, 15), ymd(2025, 1, 10), 34, 5,
         "Age at sampling: 36 years (from the dates; typed age 34 not used)"},
        {"dates agree with the typed age", ymd(1988, 6, 15), ymd(2025, 1, 10), 36, 5,
         "Age at sampling: 36 years"},
        {"typed age alone", std::nullopt, ymd(2025, 1, 10), 34, 5, ""},
        {"typed 0", std::nullopt, std::nullopt, 0, 5,
         "No age (a typed 0 counts as none): the adult limit 8 × 10⁻³ applies"},
        {"no age", ymd(1988, 6, 15), std::nullopt, std::nullopt, 5,
         "No age: the adult limit 8 × 10⁻³ applies"},
        {"no albumin quotient to judge", std::nullopt, std::nullopt, std::nullopt, 0, ""},
    };
    for (const Case& c : cases) {
        Record r;
        if (c.birth)
            r.setValue(kBirthDateField, *c.birth);
        if (c.sampling)
            r.setValue("SAMPLE_DATE", *c.sampling);
        if (c.typedAge)
            r.setInteger("AGE", *c.typedAge);
        if (c.albQ > 0)
            r.setDouble("ALB_Q", c.albQ);
        EXPECT_EQ(ageStatement(r), c.text) << c.name;
    }
}

} // namespace
} // namespace csf
