// SPDX-License-Identifier: GPL-3.0-or-later
// spinora3-batch and laboratory messages: a finding written as HL7 v2 and FHIR and read back
// with --import gives the same record; local codes from --code-map; a message that cannot be
// used fails with status 2 and prints nothing; no file written overwrites an input.
#include "tests/tools/spinora3_batch/batch_run.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;
using namespace batch_test;

const fs::path kData = TEST_DATA_DIR;

void write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Fields a finding does not carry: the archive's own (record number, kind, remarks, puncture
// site) and the example's stored-only CEA values and intrathecal fractions.
bool carried(const std::string& key) {
    for (const char* own : {"CSF_ITEM_ID", "BEM_1", "BEM_2", "BEM_3", "Abnahmeort", "Satzart", "IMPORT"})
        if (key == own)
            return false;
    return !key.starts_with("CEA_") && !(key.size() > 3 && key.ends_with("_IF"));
}

TEST(BatchLabFiles, ExportedFindingsImportBackToTheSameRecord) {
    const fs::path hl7 = scratchFile("case5.hl7"), fhir = scratchFile("case5.fhir.json");
    const RunResult sent =
        run({"--export-hl7", hl7.string(), "--export-fhir", fhir.string(), (kData / "case5.json").string()});
    ASSERT_EQ(sent.status, 0) << sent.err;
    const json original = json::parse(sent.out);
    for (const fs::path& message : {hl7, fhir}) {
        const RunResult back = run({"--import", message.string()});
        ASSERT_EQ(back.status, 0) << message << ": " << back.err;
        const json imported = json::parse(back.out);
        EXPECT_FALSE(imported["IMPORT"]["taken"].empty());
        for (const auto& [key, value] : original.items()) {
            if (carried(key)) {
                EXPECT_EQ(imported[key], value) << message << ": " << key;
            }
        }
    }
    EXPECT_NE(slurp(hl7).find("|ED|CSF_REPORT^CSF report (PDF)^99SP3||^AP^PDF^Base64^JVBER"),
              std::string::npos);
    EXPECT_NE(slurp(fhir).find("\"contentType\": \"application/pdf\""), std::string::npos);
}

const std::string kMessage = "MSH|^~\\&|LIS|LAB|||20261102||ORU^R01|9|P|2.5\r"
                             "PID|1||P-7||||19800102\rOBR|1|||CSF|||20261102\r"
                             "OBX|1|NM|ALB-L^Albumin Liquor^L||22|mg/dL\r"
                             "OBX|2|NM|1751-7^^LN||4.5|g/dL\r"
                             "OBX|3|ST|2464-6^^LN||n.d.|mg/L\r";

TEST(BatchLabFiles, ImportListsTakenAndRefusedValuesWithLocalCodes) {
    const fs::path message = scratchFile("local.hl7"), settings = scratchFile("settings.ini");
    write(message, kMessage);
    write(settings, "[report]\nlabName=X\n[import]\nALB-L=ALB_C\n");
    const RunResult r = run({"--import", message.string(), "--code-map", settings.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const json out = json::parse(r.out);
    EXPECT_EQ(out["NAME"], "P-7");
    EXPECT_EQ(out["ALB_C"], 220.0);
    EXPECT_EQ(out["ALB_S"], 45.0);
    EXPECT_EQ(out["ALB_Q"], 4.8);
    EXPECT_EQ(out["IMPORT"]["taken"][0]["matched_by"], "local code ALB-L");
    EXPECT_EQ(out["IMPORT"]["taken"][0]["converted"], true);
    ASSERT_EQ(out["IMPORT"]["refused"].size(), 1u);
    EXPECT_NE(out["IMPORT"]["refused"][0]["reason"].get<std::string>().find("not a number"),
              std::string::npos);
}

TEST(BatchLabFiles, UnusableInputFailsWithStatusTwoAndPrintsNothing) {
    const fs::path message = scratchFile("bad.hl7"), settings = scratchFile("bad.ini"),
                   record = kData / "case5.json";
    write(settings, "[import]\nALB-L=NO_FIELD\n");
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string text; // written into the message file first
        const char* says;
    };
    const Case cases[] = {
        {"a message out of order",
         {"--import", message.string()},
         "MSH|^~\\&|L||||x||ORU^R01|1|P|2.5\rOBX|1\r",
         "wrong segment order"},
        {"a bad mapping",
         {"--import", message.string(), "--code-map", settings.string()},
         kMessage,
         "NO_FIELD"},
        {"no usable result",
         {"--import", message.string()},
         kMessage.substr(0, kMessage.find("OBX|2")),
         "no result that can be taken"},
        {"record and message", {"--import", message.string(), record.string()}, kMessage, "from one of them"},
        {"a code map without import",
         {"--code-map", settings.string(), record.string()},
         kMessage,
         "needs --import"},
        {"export over the record",
         {"--export-hl7", record.string(), record.string()},
         kMessage,
         "would overwrite"},
        {"export over the message",
         {"--import", message.string(), "--export-fhir", message.string()},
         kMessage,
         "would overwrite"},
        {"two exports in one file",
         {"--export-hl7", "x.out", "--export-fhir", "x.out", record.string()},
         kMessage,
         "name the same file"},
    };
    for (const Case& c : cases) {
        write(message, c.text);
        const RunResult r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.what;
        EXPECT_TRUE(r.out.empty()) << c.what;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.what << ": " << r.err;
    }
    EXPECT_EQ(slurp(record).front(), '{'); // the record file is untouched
}

} // namespace
