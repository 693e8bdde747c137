// SPDX-License-Identifier: GPL-3.0-or-later
// Importing laboratory messages: each kind of result taken, converted or refused, the mapping
// of local codes, every kind of unusable message, and the comparison with the shown record.
#include "csf_app/interchange/fhir_results.h"
#include "csf_app/interchange/hl7_results.h"
#include "csf_app/interchange/interchange_error.h"
#include "csf_app/interchange/result_import.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace interchange {
namespace {

const std::string kPid = "PID|1||P-1^^^^PI||Muster^Hans||19700304";
const std::string kObr = "OBR|1|||CSF^CSF^L|||20261102";

std::string hl7(const std::vector<std::string>& results, const std::string& pid = kPid,
                const std::string& obr = kObr) {
    std::string text = "MSH|^~\\&|LIS|LAB|||20261102120000||ORU^R01|77|P|2.5\r" + pid + "\r" + obr + "\r";
    for (const std::string& r : results)
        text += r + "\r";
    return text;
}

std::string obx(const std::string& code, const std::string& value, const std::string& unit,
                const std::string& type = "NM", const std::string& system = "LN",
                const std::string& status = "F") {
    return "OBX|1|" + type + "|" + code + "^^" + system + "||" + value + "|" + unit + "|||||" + status;
}

ImportPlan plan(const std::string& text, const CodeMap& codes = {}) {
    return planImport(readHl7Results(text), codes);
}

TEST(ResultImport, EachUnitIsConvertedIntoTheFieldsUnit) {
    struct Case {
        std::string code, value, unit;
        csf::FieldName field;
        double expected;
    };
    const Case cases[] = {
        {"1746-7", "220", "mg/L", "ALB_C", 220},
        {"1746-7", "22", "mg/dL", "ALB_C", 220},
        {"1746-7", "0.22", "g/L", "ALB_C", 220},
        {"1746-7", "220", "mg/l", "ALB_C", 220},
        {"1746-7", "220000", "ug/L", "ALB_C", 220},
        {"1746-7", "0.22", "mg/mL", "ALB_C", 220},
        {"1746-7", "220", "\xC2\xB5g/mL", "ALB_C", 220},
        {"1751-7", "4.5", "g/dL", "ALB_S", 45},
        {"1751-7", "45000", "mg/L", "ALB_S", 45},
        {"1751-7", "4500", "mg/dL", "ALB_S", 45},
        {"2465-3", "1200", "mg/dL", "IGG_S", 12},
        {"2464-6", "7.8", "mg/dL", "IGG_C", 78},
        {"2457-0", "0.5", "mg/dL", "IGA_C", 5},
        {"2458-8", "250", "mg/dL", "IGA_S", 2.5},
        {"2471-1", "0.08", "mg/dL", "IGM_C", 0.8},
        {"2472-9", "120", "mg/dL", "IGM_S", 1.2},
        {"2880-3", "45", "mg/dL", "TP", 450},
        {"2520-5", "2.1", "mmol/L", "Lactat", 2.1},
        {"2520-5", "2100", "umol/L", "Lactat", 2.1},
        {"58470-6", "12", "/uL", "Cell_Count", 12},
        {"58470-6", "12", "10*6/L", "Cell_Count", 12},
        {"58470-6", "0.012", "10*9/L", "Cell_Count", 12},
        {"58470-6", "12", "/\xC2\xB5L", "Cell_Count", 12},
        {"58470-6", "12", "/mm3", "Cell_Count", 12},
        {"805-2", "0.012", "/nL", "Cell_Count", 12},
        {"58906-9", "12", "/uL", "Cell_Count", 12},
        {"52816-6", "12", "/uL", "Cell_Count", 12},
    };
    for (const Case& c : cases) {
        const ImportPlan p = plan(hl7({obx(c.code, c.value, c.unit)}));
        ASSERT_EQ(p.taken.size(), 1u) << c.code << " " << c.value << " " << c.unit << ": "
                                      << (p.refused.empty() ? "" : p.refused[0].reason);
        EXPECT_EQ(p.taken[0].field, c.field);
        EXPECT_DOUBLE_EQ(p.record.asDouble(c.field), c.expected) << c.value << " " << c.unit;
        EXPECT_EQ(p.taken[0].converted, c.unit != p.taken[0].unit) << c.unit;
    }
}

TEST(ResultImport, AWholeNumberFieldSaysItsValueWasRounded) {
    const ImportPlan p = plan(hl7({obx("58470-6", "12.5", "/uL")}));
    ASSERT_EQ(p.taken.size(), 1u);
    EXPECT_EQ(p.record.asInteger("Cell_Count"), 12); // half to even
    EXPECT_EQ(p.taken[0].value, 12);
    EXPECT_TRUE(p.taken[0].converted);
}

TEST(ResultImport, ValuesThatCannotBeTakenAreRefusedWithTheReason) {
    struct Case {
        const char* what;
        std::string result;
        const char* reason;
    };
    const Case cases[] = {
        {"below the limit of measurement", obx("1746-7", "<0.5", "mg/L", "ST"), "is a bound"},
        {"a bound as SN", obx("1746-7", "<^0.5", "mg/L", "SN"), "is a bound"},
        {"not done", obx("1746-7", "n.d.", "mg/L", "ST"), "is not a number"},
        {"a decimal comma", obx("1746-7", "2,5", "mg/L"), "is not a number"},
        {"too large for a double", obx("1746-7", "1e400", "mg/L"), "is not a number"},
        {"negative", obx("1746-7", "-3", "mg/L"), "is negative"},
        {"two signs", obx("1746-7", "+-3", "mg/L"), "is not a number"},
        {"no value", obx("1746-7", "", "mg/L"), "no value"},
        {"a repeated value", obx("1746-7", "220~230", "mg/L"), "is not a number"},
        {"a molar unit for a mass", obx("1746-7", "220", "mmol/L"), "is a substance concentration"},
        {"a mass unit for lactate", obx("2520-5", "19", "mg/dL"), "is a mass concentration"},
        {"a unit of no kind", obx("1746-7", "220", "kg/furlong"), "not known"},
        {"no unit", obx("1746-7", "220", ""), "no unit given"},
        {"above the box", obx("1746-7", "200", "g/L"), "above the 100000"},
        {"deleted by the laboratory", obx("1746-7", "220", "mg/L", "NM", "LN", "D"), "withdraws"},
        {"a LOINC code of no field", obx("2345-7", "5.1", "mmol/L"), "no field of the record"},
        {"a local code without mapping", obx("ALBL", "220", "mg/L", "NM", "L"), "no field of the record"},
        {"a value the program derives", obx("14117-6", "0.5", "1"), "derives itself"},
    };
    for (const Case& c : cases) {
        const ImportPlan p = plan(hl7({c.result, obx("1751-7", "45", "g/L")}));
        ASSERT_EQ(p.refused.size(), 1u) << c.what;
        EXPECT_NE(p.refused[0].reason.find(c.reason), std::string::npos)
            << c.what << ": " << p.refused[0].reason;
        EXPECT_TRUE(p.record.isEmpty("ALB_C")) << c.what;
        EXPECT_DOUBLE_EQ(p.record.asDouble("ALB_S"), 45) << c.what;
    }
}

TEST(ResultImport, AFieldGivenTwiceTakesNeitherValue) {
    const ImportPlan p =
        plan(hl7({obx("1746-7", "220", "mg/L"), obx("58470-6", "3", "/uL"), obx("805-2", "4", "/uL")}));
    ASSERT_EQ(p.refused.size(), 2u);
    EXPECT_NE(p.refused[0].reason.find("given 2 times"), std::string::npos);
    EXPECT_TRUE(p.record.isEmpty("Cell_Count"));
    EXPECT_DOUBLE_EQ(p.record.asDouble("ALB_C"), 220);
}

TEST(ResultImport, LocalCodesComeFromTheImportSection) {
    const CodeMap codes =
        CodeMap::fromSettingsText("[report]\nALBL=ALB_S\n[import]\n# kappa\nKFLC-L = VEXA_C\n"
                                  "ALBL=ALB_C\n; measles\nMAQ=MEASLES_QSpec\n");
    const ImportPlan p =
        plan(hl7({obx("ALBL", "220", "mg/L", "NM", "L"), obx("KFLC-L", "1.21", "mg/dL", "NM", "L"),
                  obx("MAQ", "20", "10*-3", "NM", "L")}),
             codes);
    ASSERT_TRUE(p.refused.empty()) << p.refused[0].reason;
    EXPECT_DOUBLE_EQ(p.record.asDouble("ALB_C"), 220);
    EXPECT_DOUBLE_EQ(p.record.asDouble("VEXA_C"), 12.1);
    EXPECT_DOUBLE_EQ(p.record.asDouble("MEASLES_QSpec"), 20);
    EXPECT_EQ(p.taken[0].how, "local code ALBL");

    for (const char* bad : {"[import]\nALBL=NO_SUCH_FIELD\n", "[import]\nX=IGG_LIM\n", "[import]\nALBL\n",
                            "[import]\nA=ALB_C\nA=ALB_S\n"}) {
        EXPECT_THROW(CodeMap::fromSettingsText(bad), InterchangeError) << bad;
    }
}

TEST(ResultImport, OwnCodesAndSnValuesAreRead) {
    const ImportPlan p = plan(
        hl7({obx("VEXA_C", "12.1", "mg/L", "NM", "99SP3"), obx("VEXA_S", "^20", "mg/L", "SN", "99SP3")}));
    EXPECT_DOUBLE_EQ(p.record.asDouble("VEXA_C"), 12.1);
    EXPECT_DOUBLE_EQ(p.record.asDouble("VEXA_S"), 20);
}

TEST(ResultImport, PatientAndSamplingDateComeAlong) {
    const ImportPlan p = plan(hl7({obx("1746-7", "220", "mg/L")}));
    EXPECT_EQ(p.record.asString("NAME"), "P-1");
    EXPECT_EQ(p.record.value("Geburtsdatum"), csf::Value(csf::parseDate("1970-03-04")));
    EXPECT_EQ(p.record.value("SAMPLE_DATE"), csf::Value(csf::parseDate("2026-11-02")));
    EXPECT_EQ(p.message.familyName, "Muster");
    EXPECT_EQ(p.message.givenName, "Hans");
    // Without an identifier the name stands for the patient.
    const ImportPlan named = plan(hl7({obx("1746-7", "220", "mg/L")}, "PID|1||||M\\S\\ller^Eva||19700304"));
    EXPECT_EQ(named.record.asString("NAME"), "M^ller, Eva");
}

TEST(ResultImport, UnusableMessagesChangeNothingAndSayWhy) {
    const std::string ok = obx("1746-7", "220", "mg/L");
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    };
    const Case cases[] = {
        {"another message type", "MSH|^~\\&|LIS||||20261102||ADT^A01|1|P|2.5\r" + kPid + "\r",
         "only ORU^R01"},
        {"HL7 v3", "MSH|^~\\&|LIS||||20261102||ORU^R01|1|P|3.0\r" + kPid + "\r" + kObr + "\r" + ok + "\r",
         "MSH-12"},
        {"OBX before OBR", "MSH|^~\\&|LIS||||x||ORU^R01|1|P|2.5\r" + kPid + "\r" + ok + "\r" + kObr + "\r",
         "before any OBR"},
        {"OBR before PID", "MSH|^~\\&|LIS||||x||ORU^R01|1|P|2.5\r" + kObr + "\r" + kPid + "\r" + ok + "\r",
         "before the PID"},
        {"a second patient", hl7({ok, kPid}), "second patient"},
        {"PID after the results",
         "MSH|^~\\&|LIS||||x||ORU^R01|1|P|2.5\r" + kObr + "\r" + ok + "\r" + kPid + "\r", "before the PID"},
        {"two messages", hl7({ok}) + hl7({ok}), "second message"},
        {"truncated after PID", "MSH|^~\\&|LIS||||x||ORU^R01|1|P|2.5\r" + kPid + "\r" + kObr.substr(0, 6),
         "no OBX"},
        {"truncated after MSH", "MSH|^~\\&|LIS||||x||ORU^R01|1|P|2.5\r", "no PID"},
        {"two sampling dates", hl7({ok, "OBR|2|||CSF^CSF^L|||20261103", obx("1751-7", "45", "g/L")}),
         "one sample"},
        {"a birth date in the future", hl7({ok}, "PID|1||P-1||||29990101"), "cannot be right"},
        {"a birth date after sampling", hl7({ok}, "PID|1||P-1||||20270101"), "cannot be right"},
        {"no calendar date", hl7({ok}, "PID|1||P-1||||19701340"), "no calendar date"},
        {"a date that is no date", hl7({ok}, "PID|1||P-1||||1970"), "not a date"},
        {"nothing that can be taken", hl7({obx("1746-7", "n.d.", "mg/L", "ST")}),
         "no result that can be taken"},
        {"a 10 MB field", hl7({obx("1746-7", std::string(10u << 20, '1'), "mg/L")}), "a field may have"},
    };
    for (const Case& c : cases) {
        try {
            plan(c.text);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const InterchangeError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

csf::Record shownRecord(const char* name, const char* birth, const char* sampled) {
    csf::Record r;
    r.setString("NAME", name);
    r.setValue("Geburtsdatum", csf::parseDate(birth));
    if (sampled)
        r.setValue("SAMPLE_DATE", csf::parseDate(sampled));
    r.setDouble("ALB_C", 180);
    return r;
}

TEST(ResultImport, TheShownRecordIsMatchedByPatientAndSample) {
    const ImportPlan p = plan(hl7({obx("1746-7", "220", "mg/L"), obx("1751-7", "45", "g/L")}));

    const ShownComparison same = compareWithShown(p, shownRecord("P-1", "1970-03-04", "2026-11-02"));
    ASSERT_EQ(same.match, ShownMatch::SameSample);
    ASSERT_EQ(same.changes.size(), 2u);
    EXPECT_EQ(same.changes[0].shown, csf::Value(180.0));
    EXPECT_EQ(same.changes[0].incoming, csf::Value(220.0));
    const csf::Record merged = mergeIntoShown(p, shownRecord("P-1", "1970-03-04", "2026-11-02"));
    EXPECT_DOUBLE_EQ(merged.asDouble("ALB_C"), 220);
    EXPECT_DOUBLE_EQ(merged.asDouble("ALB_S"), 45);

    EXPECT_EQ(compareWithShown(p, shownRecord("P-1", "1970-03-04", "2026-10-01")).match,
              ShownMatch::NewPatient);
    EXPECT_EQ(compareWithShown(p, shownRecord("P-1", "1970-03-04", nullptr)).match, ShownMatch::NewPatient);
    EXPECT_EQ(compareWithShown(p, shownRecord("P-2", "1970-03-04", "2026-11-02")).match,
              ShownMatch::NewPatient);
    try {
        compareWithShown(p, shownRecord("P-1", "1970-03-05", "2026-11-02"));
        ADD_FAILURE() << "a patient of the same identifier and another birth date was accepted";
    } catch (const InterchangeError& e) {
        EXPECT_NE(std::string(e.what()).find("one of them is wrong"), std::string::npos) << e.what();
    }
}

std::string bundle(const std::string& observations,
                   const std::string& patient =
                       R"({"resource":{"resourceType":"Patient","identifier":[{"value":"P-9"}],
                                                            "name":[{"family":"Muster","given":["Eva"]}],"birthDate":"1980-01-02"}})") {
    return R"({"resourceType":"Bundle","type":"collection","entry":[)" + patient +
           (observations.empty() ? "" : "," + observations) + "]}";
}

std::string observation(const std::string& value, const std::string& status = "final",
                        const std::string& code = "1746-7") {
    return R"({"resource":{"resourceType":"Observation","status":")" + status +
           R"(","code":{"coding":[{"system":"http://loinc.org","code":")" + code +
           R"("}]},"effectiveDateTime":"2026-11-02T08:15:00+01:00",)" + value + "}}";
}

TEST(ResultImport, FhirBundlesAreReadLikeHl7) {
    const ImportPlan p = planImport(
        readFhirResults(bundle(
            observation(
                R"("valueQuantity":{"value":22,"unit":"mg/dL","system":"http://unitsofmeasure.org","code":"mg/dL"})") +
            "," +
            observation(R"("valueQuantity":{"value":0.5,"comparator":"<","code":"g/L"})", "final", "1751-7") +
            "," + observation(R"("valueString":"n.d.")", "final", "2464-6") + "," +
            observation(R"("valueQuantity":{"value":5,"code":"mg/L"})", "entered-in-error", "2457-0"))),
        {});
    EXPECT_EQ(p.record.asString("NAME"), "P-9");
    EXPECT_EQ(p.record.value("Geburtsdatum"), csf::Value(csf::parseDate("1980-01-02")));
    EXPECT_EQ(p.record.value("SAMPLE_DATE"), csf::Value(csf::parseDate("2026-11-02")));
    EXPECT_DOUBLE_EQ(p.record.asDouble("ALB_C"), 220);
    ASSERT_EQ(p.refused.size(), 3u);
    EXPECT_NE(p.refused[0].reason.find("is a bound"), std::string::npos) << p.refused[0].reason;
    EXPECT_NE(p.refused[1].reason.find("is not a number"), std::string::npos) << p.refused[1].reason;
    EXPECT_NE(p.refused[2].reason.find("withdraws"), std::string::npos) << p.refused[2].reason;
}

TEST(ResultImport, UnusableFhirTextsSayWhy) {
    const std::string ok = observation(R"("valueQuantity":{"value":220,"code":"mg/L"})");
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    };
    const Case cases[] = {
        {"not JSON", "{\"resourceType\":", "not valid JSON"},
        {"invalid UTF-8 in a text", "{\"resourceType\":\"Bundle\",\"x\":\"\xFF\"}", "not valid JSON"},
        {"another resource", R"({"resourceType":"Patient"})", "a Bundle or an Observation is read"},
        {"no resourceType", R"({"entry":[]})", "without resourceType"},
        {"a Bundle without entries", R"({"resourceType":"Bundle"})", "no list of entries"},
        {"no Observation", bundle(""), "holds no Observation"},
        {"two patients", bundle(ok + "," + R"({"resource":{"resourceType":"Patient"}})"), "second patient"},
        {"code missing", bundle(R"({"resource":{"resourceType":"Observation","status":"final"}})"),
         "has no code"},
        {"code of the wrong kind", bundle(R"({"resource":{"resourceType":"Observation","code":7}})"),
         "not a JSON object"},
        {"a partial birth date", bundle(ok, R"({"resource":{"resourceType":"Patient","birthDate":"1970"}})"),
         "not a full date"},
        {"two sampling dates",
         bundle(
             ok + "," +
             R"({"resource":{"resourceType":"Observation","code":{"text":"x"},"effectiveDateTime":"2026-11-03"}})"),
         "one sample"},
        {"nested too deep", std::string(100, '[') + std::string(100, ']'), "nested deeper"},
    };
    for (const Case& c : cases) {
        try {
            planImport(readFhirResults(c.text), {});
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const InterchangeError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

} // namespace
} // namespace interchange
