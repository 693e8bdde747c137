// SPDX-License-Identifier: GPL-3.0-or-later
// The work record as one patient: which values count as entered, what the next patient keeps,
// when a name typed over the record names another patient, and the antibody results of a save.
#include "csf_app/archive/work_record.h"

#include "csf_app/archive/record_kind.h"

#include <gtest/gtest.h>

#include <functional>

namespace csf {
namespace {

Record workRecord(const std::function<void(Record&)>& fill) {
    Record r;
    r.setValue("ID", std::int32_t{7});
    r.setValue(kRecordKindField, std::int32_t{int(RecordKind::Work)});
    r.setValue("CSF_ITEM_ID", std::int32_t{100});
    r.setString("BEM_1", "_");
    r.setString("BEM_3", "  ");
    fill(r);
    return r;
}

TEST(WorkRecord, EnteredValuesAreValuesAndRealNamesNotBookkeeping) {
    struct Case {
        const char* what;
        std::function<void(Record&)> fill;
        bool entered;
    };
    const Case cases[] = {
        {"only bookkeeping and remarks", [](Record&) {}, false},
        {"the count-based label of an unnamed record", [](Record& r) { r.setString("NAME", "12"); }, false},
        {"a name of blanks", [](Record& r) { r.setString("NAME", "   "); }, false},
        {"a name", [](Record& r) { r.setString("NAME", "Patient X"); }, true},
        {"a name with digits", [](Record& r) { r.setString("NAME", "4711a"); }, true},
        {"a typed 0", [](Record& r) { r.setDouble("IGA_C", 0); }, true},
        {"an antibody result", [](Record& r) { r.setDouble("MEASLES_QSpec", 12.8); }, true},
        {"an index class cleared", [](Record& r) { r.setValue("MEASLES_n", false); }, false},
        {"a birth date", [](Record& r) { r.setString("Geburtsdatum", "1980-02-01"); }, true},
        {"an age", [](Record& r) { r.setInteger("AGE", 34); }, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(holdsEnteredValues(workRecord(c.fill)), c.entered) << c.what;
}

TEST(WorkRecord, TheNextPatientKeepsOnlyKeyKindAndNumber) {
    const Record full = workRecord([](Record& r) {
        r.setString("NAME", "Patient X");
        r.setDouble("ALB_C", 220);
        r.setDouble("MEASLES_QSpec", 12.8);
        r.setValue("MEASLES_p", true);
        r.setString("SAMPLE_DATE", "2026-12-01");
    });
    const Record next = emptiedForNextPatient(full);
    EXPECT_EQ(next.asInteger("ID"), 7);
    EXPECT_EQ(next.asInteger(kRecordKindField), int(RecordKind::Work));
    EXPECT_EQ(next.asInteger("CSF_ITEM_ID"), 100);
    EXPECT_FALSE(holdsEnteredValues(next));
    EXPECT_TRUE(next.isEmpty("NAME"));
    EXPECT_FALSE(next.asBoolean("MEASLES_p"));
}

TEST(WorkRecord, ANewNameNamesAnotherPatientOnlyOverARealNameWithValues) {
    const Record withValues = workRecord([](Record& r) {
        r.setString("NAME", "Patient X");
        r.setDouble("MEASLES_QSpec", 12.8);
    });
    const Record nameOnly = workRecord([](Record& r) { r.setString("NAME", "Patient X"); });
    const Record unnamed = workRecord([](Record& r) {
        r.setString("NAME", "1");
        r.setDouble("ALB_C", 220);
    });
    struct Case {
        const Record* record;
        const char* typed;
        bool another;
    };
    const Case cases[] = {
        {&withValues, "Patient Y", true},    {&withValues, "patient x", false},
        {&withValues, " Patient X ", false}, {&withValues, "", false},
        {&nameOnly, "Patient Y", false},     {&unnamed, "Patient Y", false},
        {&withValues, "Patient XY", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(namesAnotherPatient(*c.record, c.typed), c.another)
            << c.record->asString("NAME") << " -> " << c.typed;
}

TEST(WorkRecord, AntibodyResultsCountAbovePresence) {
    const Record r = workRecord([](Record& rec) {
        rec.setDouble("MEASLES_QSpec", 12.8);
        rec.setDouble("RUBELLA_QSpec", 0.01); // not present: at most 0.01
        rec.setDouble("Zusatz_IgM_QSpec", 3);
    });
    EXPECT_EQ(antibodyResultCount(r), 2);
    EXPECT_EQ(antibodyResultCount(workRecord([](Record&) {})), 0);
}

} // namespace
} // namespace csf
