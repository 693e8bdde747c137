// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/calc/sampling_age.h"

#include "csf_app/calc/age_statement.h"
#include "csf_app/calc/entry_rules.h"

#include <gtest/gtest.h>

namespace csf {
namespace {

Date ymd(int y, unsigned m, unsigned d) {
    return Date{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
}

TEST(SamplingAge, YearsWithFractionsFromTwoDates) {
    struct Case {
        Date birth, sampling;
        double years;
    } cases[] = {
        {ymd(2024, 1, 10), ymd(2024, 1, 10), 0.0},
        {ymd(2024, 1, 10), ymd(2024, 3, 10), 60.0 / 366},  // two months, leap year
        {ymd(2023, 1, 10), ymd(2023, 5, 10), 120.0 / 365}, // four months
        {ymd(1966, 3, 31), ymd(2026, 3, 31), 60.0},
        {ymd(1966, 3, 31), ymd(2026, 3, 30), 59.0 + 364.0 / 365},
        {ymd(2020, 2, 29), ymd(2021, 2, 28), 1.0}, // birthday on 28 February outside leap years
        {ymd(2020, 2, 29), ymd(2024, 2, 29), 4.0},
        {ymd(2020, 12, 31), ymd(2021, 1, 1), 1.0 / 365},
    };
    for (const Case& c : cases) {
        const auto age = ageInYears(c.birth, c.sampling);
        ASSERT_TRUE(age.has_value());
        EXPECT_NEAR(*age, c.years, 1e-12) << formatDate(c.birth) << " -> " << formatDate(c.sampling);
        EXPECT_EQ(*completedYears(c.birth, c.sampling), static_cast<int>(c.years + 1e-9));
    }
    EXPECT_FALSE(ageInYears(ymd(2024, 1, 10), ymd(2024, 1, 9)).has_value());
    EXPECT_FALSE(completedYears(ymd(2024, 1, 10), ymd(2024, 1, 9)).has_value());
}

Record withDates(std::optional<Date> birth, std::optional<Date> sampling, std::string_view age, double albQ) {
    Record r;
    if (birth)
        r.setValue("Geburtsdatum", *birth);
    if (sampling)
        r.setValue("SAMPLE_DATE", *sampling);
    r.setString("AGE", age);
    r.setDouble("ALB_Q", albQ);
    return r;
}

TEST(SamplingAge, AlbuminLimitUsesTheAgeAtSamplingWhenBothDatesArePresent) {
    const Date birth = ymd(2025, 1, 15);
    struct Case {
        const char* what;
        Record record;
        bool red;
    } cases[] = {
        {"2 months, limit 15", withDates(birth, ymd(2025, 3, 15), "", 12), false},
        {"2 months, above 15", withDates(birth, ymd(2025, 3, 15), "", 15.1), true},
        {"4 months, limit 10", withDates(birth, ymd(2025, 5, 15), "", 12), true},
        {"4 months, at the limit", withDates(birth, ymd(2025, 5, 15), "", 10), false},
        {"day of birth, limit 28", withDates(birth, birth, "", 27.9), false},
        {"day of birth, above 28", withDates(birth, birth, "", 28.1), true},
        {"dates win over a typed age", withDates(birth, ymd(2025, 3, 15), "60", 12), false},
        {"no sampling date: typed age 60", withDates(birth, std::nullopt, "60", 8.1), true},
        {"no birth date: typed age 60", withDates(std::nullopt, ymd(2025, 3, 15), "60", 8.0), false},
        {"no dates, no age", withDates(std::nullopt, std::nullopt, "", 99), false},
        {"sampling before birth: typed age", withDates(birth, ymd(2024, 3, 15), "3", 4.5), true},
        {"sampling before birth, no age", withDates(birth, ymd(2024, 3, 15), "", 99), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(albQAboveAgeLimit(c.record), c.red) << c.what;
}

TEST(SamplingAge, DiagramReadsTheAgeAtSamplingWithTheDecimalSeparator) {
    const Record infant = withDates(ymd(2023, 1, 10), ymd(2023, 5, 10), "0", 12);
    EXPECT_EQ(diagramAgeText(infant, "0", ','), "0,328767");
    EXPECT_EQ(diagramAgeText(infant, "0", '.'), "0.328767");
    const Record typed = withDates(std::nullopt, ymd(2023, 5, 10), " 45 ", 12);
    EXPECT_EQ(diagramAgeText(typed, " 45 ", ','), " 45 ");
}

TEST(SamplingAge, AlbuminEntryRuleJudgesByTheAgeAtSampling) {
    const EntryContext ctx{true, true};
    const EntryBoxes boxes{300, 25, 0}; // QAlb 12
    EXPECT_FALSE(*Alb_Entry(boxes, ctx, "", 2.0 / 12).albQRed);
    EXPECT_TRUE(*Alb_Entry(boxes, ctx, "", 4.0 / 12).albQRed);
    EXPECT_TRUE(*Alb_Entry(boxes, ctx, "60", std::nullopt).albQRed);
    EXPECT_FALSE(*Alb_Entry(boxes, ctx, "", std::nullopt).albQRed);
}

TEST(SamplingAge, DatesAfterTodayBefore1900OrInTheWrongOrderAreRefused) {
    const Date today = ymd(2026, 12, 15);
    Record r;
    r.setValue("Geburtsdatum", ymd(1975, 3, 12));
    r.setValue("SAMPLE_DATE", ymd(2026, 1, 20));
    struct Case {
        FieldName field;
        Date date;
        const char* refusal; // empty: taken
    } cases[] = {
        {"Geburtsdatum", ymd(1975, 3, 12), ""},
        {"Geburtsdatum", ymd(1900, 1, 1), ""},
        {"Geburtsdatum", ymd(1899, 12, 31), "the birth date 1899-12-31 lies before 1900"},
        {"Geburtsdatum", ymd(2026, 12, 16), "the birth date 2026-12-16 lies after today"},
        {"Geburtsdatum", ymd(2026, 1, 21),
         "the birth date 2026-01-21 lies after the sampling date 2026-01-20"},
        {"SAMPLE_DATE", ymd(2026, 12, 15), ""},
        {"SAMPLE_DATE", ymd(1975, 3, 12), ""},
        {"SAMPLE_DATE", ymd(2026, 12, 16), "the sampling date 2026-12-16 lies after today"},
        {"SAMPLE_DATE", ymd(1975, 3, 11),
         "the sampling date 1975-03-11 lies before the birth date 1975-03-12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(formatDate(c.date));
        const auto why = dateRefusal(r, c.field, c.date, today);
        EXPECT_EQ(why.value_or(""), c.refusal);
    }
    EXPECT_FALSE(recordDateRefusal(r, today));
    r.setValue("SAMPLE_DATE", ymd(1970, 1, 1));
    const auto refusal = recordDateRefusal(r, today);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->field, FieldName("SAMPLE_DATE"));
    EXPECT_EQ(refusal->reason, "the sampling date 1970-01-01 lies before the birth date 1975-03-12");
    EXPECT_FALSE(recordDateRefusal(Record(), today));
}

// The age in words as window and report say it: the age at sampling in days, months or years,
// a typed age the dates outrank, and no age leaving the adult limit.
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
