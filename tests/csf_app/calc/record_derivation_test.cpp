// SPDX-License-Identifier: GPL-3.0-or-later
// The one derivation of what is shown about a record: from the record's values alone, whatever
// was stored before and in whatever order the values came.
#include "csf_app/calc/record_derivation.h"

#include "csf_app/calc/recalculation.h"

#include <gtest/gtest.h>

namespace csf {
namespace {

Date ymd(int y, unsigned m, unsigned d) {
    return Date{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
}

Record typed(std::initializer_list<std::pair<const char*, double>> values) {
    Record r;
    for (const auto& [field, v] : values)
        r.setDouble(FieldName::at(field), v);
    return r;
}

TEST(RecordDerivation, AntibodyIndexFollowsAChangedAlbuminValue) {
    Record r = typed({{"ALB_C", 220}, {"ALB_S", 45}, {"IGG_C", 78}, {"IGG_S", 12}, {"MEASLES_QSpec", 12.8}});
    recalc_Datensatz(r, true);
    EXPECT_NEAR(deriveRecord(r).record.asDouble("MEASLES_AI"), 3.87, 0.005);
    // The stored index and limit are those of the old albumin value; the derivation is not.
    r.setDouble("ALB_C", 660);
    const RecordDerivation d = deriveRecord(r);
    EXPECT_NEAR(d.record.asDouble("IGG_LIM"), 12.07, 0.005);
    EXPECT_NEAR(d.record.asDouble("MEASLES_AI"), 1.97, 0.005);
    EXPECT_NEAR(r.asDouble("MEASLES_AI"), 3.87, 0.005); // the record itself is left alone
}

TEST(RecordDerivation, MarksAndDiagramInputsDependOnlyOnTheValues) {
    struct Case {
        const char* name;
        Record record;
        bool red;
        IgxInputs igx;
        VexaInputs vexa;
    };
    Record withDates = typed({{"ALB_C", 220}, {"ALB_S", 45}});
    withDates.setValue("Geburtsdatum", ymd(2000, 1, 1));
    withDates.setValue("SAMPLE_DATE", ymd(2030, 1, 1));
    const Case cases[] = {
        // QAlb 22.5 above the limit of a 40-year-old, whether the age came first or last.
        {"age typed after albumin",
         typed({{"ALB_Q", 22.5}, {"AGE", 40}}),
         true,
         {22.5, 0, 0, 0, 40},
         {0, 22.5}},
        {"no age", typed({{"ALB_Q", 22.5}}), false, {22.5, 0, 0, 0, 0}, {0, 22.5}},
        {"archived patient A", typed({{"ALB_Q", 12.0}, {"AGE", 30}}), true, {12, 0, 0, 0, 30}, {0, 12}},
        {"quotients from C and S",
         typed({{"ALB_C", 220}, {"ALB_S", 45}, {"IGG_C", 78}, {"IGG_S", 12}}),
         false,
         {4.8, 6.5, 0, 0, 0},
         {0, 4.8}},
        {"the age at sampling", withDates, false, {4.8, 0, 0, 0, 30}, {0, 4.8}},
        {"kappa", typed({{"ALB_Q", 5}, {"VEXA_Q", 100.04}}), false, {5, 0, 0, 0, 0}, {100, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RecordDerivation d = deriveRecord(c.record);
        EXPECT_EQ(d.albQAboveAgeLimit, c.red);
        EXPECT_EQ(d.igx, c.igx);
        EXPECT_EQ(d.vexa, c.vexa);
        EXPECT_TRUE(d.calcError.empty()) << d.calcError;
    }
}

TEST(RecordDerivation, AChainThatCannotRunLeavesTheRecordAsItIsAndSaysWhy) {
    const Record r = typed({{"ALB_C", 220}, {"ALB_S", 0.03}, {"AGE", 40}});
    const RecordDerivation d = deriveRecord(r);
    EXPECT_FALSE(d.calcError.empty());
    EXPECT_EQ(d.record, r);
    EXPECT_EQ(d.igx, (IgxInputs{0, 0, 0, 0, 40}));
}

} // namespace
} // namespace csf
