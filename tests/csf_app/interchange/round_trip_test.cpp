// SPDX-License-Identifier: GPL-3.0-or-later
// A finding sent as HL7 v2 or FHIR and read back into an empty archive gives the same record
// and the same finding, value for value.
#include "csf_app/archive/item_store.h"
#include "csf_app/calc/record_derivation.h"
#include "csf_app/interchange/export_values.h"
#include "csf_app/interchange/fhir_results.h"
#include "csf_app/interchange/hl7_results.h"
#include "csf_app/interchange/result_import.h"
#include "tests/csf_app/interchange/finding_records.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <functional>

namespace interchange {
namespace {

using Transport = std::function<LabMessage(const FindingExport&)>;

LabMessage viaHl7(const FindingExport& f) {
    return readHl7Results(writeHl7Results(f, {"20261102120000", "1", {}, {}, {}}));
}
LabMessage viaFhir(const FindingExport& f) {
    return readFhirResults(writeFhirResults(f, "seed"));
}

// The record as an empty archive stores and loads it.
csf::Record storedAndLoaded(const csf::Record& record, const std::filesystem::path& folder) {
    csf::ItemStore store(folder / "ITEM.DB");
    csf::Record row = record;
    row.setInteger("ID", 1);
    row.setInteger("Satzart", 1);
    store.writeAll({row}, 2);
    return csf::ItemStore(folder / "ITEM.DB").load().records.at(0);
}

void expectRoundTrip(const Transport& transport, const char* format) {
    for (const test::FindingRecord& fr : test::findingRecords()) {
        const test_support::TempFolder folder;
        const csf::RecordDerivation sent = csf::deriveRecord(fr.record);
        const FindingExport finding = findingExport(sent, "%PDF-1.5 report");
        const ImportPlan plan = planImport(transport(finding), {});
        const csf::RecordDerivation received = csf::deriveRecord(storedAndLoaded(plan.record, folder.path()));
        const std::string where = std::string(format) + ", " + fr.name;

        for (const TypedField& f : typedFields())
            EXPECT_EQ(received.record.value(f.field), sent.record.value(f.field))
                << where << ": " << csf::tblItemFields()[f.field.index()].name;
        for (const csf::FieldName identity :
             {csf::FieldName("NAME"), csf::FieldName("Geburtsdatum"), csf::FieldName("SAMPLE_DATE")})
            EXPECT_EQ(received.record.value(identity), sent.record.value(identity)) << where;
        EXPECT_EQ(findingExport(received).values, finding.values) << where;
        // Everything sent is either taken or, being derived, named as not taken.
        EXPECT_EQ(plan.taken.size() + plan.refused.size(), finding.values.size()) << where;
        for (const RefusedValue& r : plan.refused)
            EXPECT_NE(r.reason.find("derives itself"), std::string::npos)
                << where << ": " << r.given << ": " << r.reason;
    }
}

TEST(RoundTrip, Hl7FindingsReadBackIntoAnEmptyArchiveAreEqual) {
    expectRoundTrip(viaHl7, "HL7");
}

TEST(RoundTrip, FhirFindingsReadBackIntoAnEmptyArchiveAreEqual) {
    expectRoundTrip(viaFhir, "FHIR");
}

TEST(RoundTrip, FindingsArePreliminaryUntilRecordsCanBeValidated) {
    const FindingExport finding = findingExport(csf::deriveRecord(test::findingRecords().back().record));
    EXPECT_FALSE(finding.validated);
    const std::string hl7 = writeHl7Results(finding, {"20261102120000", "1", {}, {}, {}});
    EXPECT_EQ(hl7.find("|F\r"), std::string::npos);
    EXPECT_NE(hl7.find("|P\r"), std::string::npos);
    const std::string fhir = writeFhirResults(finding, "seed");
    EXPECT_EQ(fhir.find("\"final\""), std::string::npos);
    EXPECT_NE(fhir.find("\"preliminary\""), std::string::npos);
}

} // namespace
} // namespace interchange
