// SPDX-License-Identifier: GPL-3.0-or-later
// Every character the report prints is drawn from its own named fonts: the reports of the example
// cases and of records that reach the other sentences (barrier grades, raised lactate and cells,
// ages in days and months, no values at all), in both number notes, with and without a record
// number. A character the fonts lack would print as a box or in a font fontconfig happened to pick.
#include "csf_app/calc/record_derivation.h"
#include "csf_app/calc/tbl_item_fields.h"
#include "csf_app/report/report_pdf.h"
#include "tests/support/example_case_values.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace report {
namespace {

csf::Record exampleCase(std::size_t i) {
    csf::Record r;
    csf::copyExample(csf::test::exampleCases()[i], r);
    r.setInteger("CSF_ITEM_ID", static_cast<int>(i) + 1);
    return r;
}

void bornAndSampled(csf::Record& r, const char* birth, const char* sampling) {
    r.setValue(csf::kBirthDateField, csf::parseDate(birth));
    r.setValue("SAMPLE_DATE", csf::parseDate(sampling));
}

struct Variant {
    const char* name;
    std::function<void(csf::Record&)> change;
};

const Variant kVariants[] = {
    {"as given", [](csf::Record&) {}},
    {"mild barrier dysfunction", [](csf::Record& r) { r.setDouble("ALB_C", r.asDouble("ALB_C") * 1.4); }},
    {"moderate barrier dysfunction", [](csf::Record& r) { r.setDouble("ALB_C", r.asDouble("ALB_C") * 2.5); }},
    {"severe barrier dysfunction", [](csf::Record& r) { r.setDouble("ALB_C", r.asDouble("ALB_C") * 6); }},
    {"raised lactate, many cells, much protein",
     [](csf::Record& r) {
         r.setDouble(csf::kLactateField, 6.2);
         r.setInteger("Cell_Count", 1200);
         r.setInteger("TP", 2400);
     }},
    {"a newborn", [](csf::Record& r) { bornAndSampled(r, "2026-01-20", "2026-02-10"); }},
    {"an infant", [](csf::Record& r) { bornAndSampled(r, "2025-06-01", "2026-02-10"); }},
    {"nothing measured", [](csf::Record& r) { r = csf::Record(); }},
};

TEST(ReportGlyphs, EveryCharacterOfEveryReportIsInTheReportsFonts) {
    const LabHeader lab{"Neurochemie-Labor Universitätsklinikum", "Straße des 17. Juni 1\n10623 Berlin", ""};
    for (std::size_t i = 0; i < csf::test::exampleCases().size(); ++i)
        for (const Variant& variant : kVariants) {
            csf::Record record = exampleCase(i);
            variant.change(record);
            const csf::RecordDerivation derived = csf::deriveRecord(record);
            for (const bool otherSeparator : {false, true})
                for (const bool notYetArchived : {false, true}) {
                    SCOPED_TRACE("case " + std::to_string(i + 1) + ", " + variant.name);
                    const ReportInput input{derived, lab, "2026-03-01", notYetArchived, otherSeparator};
                    const std::vector<std::string> problems = reportGlyphProblems(input);
                    EXPECT_TRUE(problems.empty())
                        << problems.size() << " problems, the first: " << problems.front();
                }
        }
}

// The check sees what no font has: characters typed into the laboratory's header from scripts the
// report's fonts do not cover are each named.
TEST(ReportGlyphs, ACharacterTheFontsLackIsNamed) {
    const csf::RecordDerivation derived = csf::deriveRecord(exampleCase(0));
    const ReportInput input{derived, {"Lab \u6F22", "\U0001F9EA", ""}, "2026-03-01"};
    const std::vector<std::string> problems = reportGlyphProblems(input);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("\"\u6F22\" in \"Lab \u6F22\""), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("\"\U0001F9EA\""), std::string::npos) << problems[1];
}

} // namespace
} // namespace report
