// SPDX-License-Identifier: GPL-3.0-or-later
// spinora3-batch run as a program: the five example cases give the published derived
// values, bad input gives exit status 2 with a message and nothing on standard output.
#include "tests/tools/spinora3_batch/batch_run.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace batch_test;

const fs::path kData = TEST_DATA_DIR;

fs::path writeInput(const std::string& name, const std::string& text) {
    const fs::path path = scratchFile(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

class ExampleCaseRun : public ::testing::TestWithParam<int> {};

TEST_P(ExampleCaseRun, PrintsDerivedValues) {
    const std::string name = "case" + std::to_string(GetParam());
    const RunResult r = run({(kData / (name + ".json")).string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const json out = json::parse(r.out);
    const json expected = json::parse(slurp(kData / (name + ".expected.json")));
    for (const auto& [key, value] : expected.items()) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(out.contains(key));
        if (value.is_number())
            EXPECT_EQ(std::nearbyint(out[key].get<double>() * 1000) / 1000, value.get<double>());
        else
            EXPECT_EQ(out[key], value);
    }
    // Every input value comes back unchanged under the table's spelling of its field.
    const json input = json::parse(slurp(kData / (name + ".json")));
    EXPECT_EQ(out["NAME"], input["Name"]);
    EXPECT_EQ(out["MEASLES_QSpec"], input["MEASLES_QSpec"]);
    EXPECT_EQ(out["Abnahmeort"], 0);
    EXPECT_EQ(out.size(), 142u); // every field, the colour check and the ten report keys
}

INSTANTIATE_TEST_SUITE_P(FiveCases, ExampleCaseRun, ::testing::Range(1, 6));

TEST(Spinora3Batch, ReadsStandardInput) {
    const RunResult fromFile = run({(kData / "case5.json").string()});
    const RunResult fromStdin = run({"-"}, (kData / "case5.json").string());
    ASSERT_EQ(fromStdin.status, 0) << fromStdin.err;
    EXPECT_EQ(fromStdin.out, fromFile.out);
}

TEST(Spinora3Batch, EmptyFieldsStayEmpty) {
    const RunResult r =
        run({writeInput("partial.json", R"({"igg_c": 25, "IgG_S": 12, "AGE": null})").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const json out = json::parse(r.out);
    EXPECT_DOUBLE_EQ(out["IGG_Q"].get<double>(), 2.1);
    EXPECT_EQ(out["IGG_LIM"], 0.0); // no albumin quotient
    EXPECT_TRUE(out["ALB_Q"].is_null());
    EXPECT_TRUE(out["AGE"].is_null());
    EXPECT_EQ(out["ALB_Q_above_age_limit"], false);
}

// QAlb 12 of an infant born 2025-01-15: limit 15 at two months, 10 at four; the typed age
// counts only when a date is missing.
TEST(Spinora3Batch, AgeAtSamplingSetsTheAlbuminLimit) {
    const struct {
        const char* dates;
        bool above;
    } cases[] = {
        {R"("Geburtsdatum": "2025-01-15", "SAMPLE_DATE": "2025-03-15", "AGE": 60)", false},
        {R"("Geburtsdatum": "2025-01-15", "SAMPLE_DATE": "2025-05-15")", true},
        {R"("Geburtsdatum": "2025-01-15", "AGE": 60)", true},
        {R"("sample_date": "2025-03-15")", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dates);
        const std::string input = std::string(R"({"ALB_C": 300, "ALB_S": 25, )") + c.dates + "}";
        const RunResult r = run({writeInput("infant.json", input).string()});
        ASSERT_EQ(r.status, 0) << r.err;
        const json out = json::parse(r.out);
        EXPECT_DOUBLE_EQ(out["ALB_Q"].get<double>(), 12.0);
        EXPECT_EQ(out["ALB_Q_above_age_limit"], c.above);
    }
}

TEST(Spinora3Batch, BadInputExitsWithTwoAndNothingOnStdout) {
    const std::string hugeNumber = "{\"ALB_C\": 1" + std::string(100000, '0') + "}";
    const struct {
        const char* what;
        const char* json; // nullptr: the arguments alone are wrong
        std::vector<std::string> args;
        const char* message; // part of the message on stderr
    } cases[] = {
        {"unknown key", R"({"ALB_C": 220, "ALB_X": 3})", {}, "key \"ALB_X\": no such field"},
        {"text for a number", R"({"ALB_C": "220"})", {}, "key \"ALB_C\": expected a number"},
        {"fraction for an integer", R"({"AGE": 40.5})", {}, "key \"AGE\": expected a whole number"},
        {"number for a flag", R"({"MEASLES_n": 1})", {}, "key \"MEASLES_n\": expected true or false"},
        {"bad date", R"({"Geburtsdatum": "31.03.1966"})", {}, "key \"Geburtsdatum\""},
        {"born in the future",
         R"({"Geburtsdatum": "2999-01-01"})",
         {},
         "key \"Geburtsdatum\": the birth date"},
        {"sampled before birth",
         R"({"Geburtsdatum": "1975-03-12", "SAMPLE_DATE": "1975-03-11"})",
         {},
         "key \"SAMPLE_DATE\": the sampling date 1975-03-11 lies before the birth date"},
        {"two-digit year", R"({"SAMPLE_DATE": "75-03-12"})", {}, "key \"SAMPLE_DATE\": the sampling date"},
        {"long name",
         R"({"NAME": "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"})",
         {},
         "key \"NAME\""},
        {"same field twice", R"({"ALB_C": 220, "alb_c": 230})", {}, "field given twice"},
        {"malformed JSON", R"({"ALB_C": 220,)", {}, "malformed JSON: parse error at line 1, column 15"},
        {"same key twice",
         R"({"ALB_C": 220, "ALB_C": 230})",
         {},
         R"(key "ALB_C": field given twice (also as "ALB_C"))"},
        {"number beyond a double", R"({"ALB_C": 1e309})", {}, "number overflow parsing '1e309'"},
        {"huge number", hugeNumber.c_str(), {}, "'1000000000000000000000000000000000000...'"},
        {"control characters in a key", R"({"A\u001b[2J\r": 1})", {}, R"(key "A\u001b[2J\r": no such field)"},
        {"NUL in a key", R"({"A\u0000B": 1})", {}, R"(key "A\u0000B": no such field)"},
        {"NUL in a text", R"({"NAME": "Max\u0000Muster"})", {}, R"(key "NAME": a text with a NUL character)"},
        {"not an object", "[1, 2]", {}, "must be a JSON object"},
        {"missing file", nullptr, {"/nonexistent/record.json"}, "cannot read the record file"},
        {"terminal controls in a file name",
         nullptr,
         {"/nonexistent/\x1B]0;t\x07\x9B.json"},
         "\"/nonexistent/\\x1B]0;t\\x07\\x9B.json\""},
        {"terminal controls in an option",
         nullptr,
         {"--\x1B"
          "c",
          "x.json"},
         "unknown option \"--\\x1Bc\""},
        {"no file", nullptr, {}, "no record file given"},
        {"unknown option", nullptr, {"--frobnicate", "x.json"}, "unknown option \"--frobnicate\""},
        {"two files", nullptr, {"a.json", "b.json"}, "more than one record file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = c.args;
        if (c.json)
            args.push_back(writeInput("bad.json", c.json).string());
        const RunResult r = run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err.substr(0, 500);
        EXPECT_LT(r.err.size(), 300u) << "the message echoes no long input";
        EXPECT_EQ(r.err.find_first_of("\x1B\x07\x9B"), std::string::npos) << r.err;
    }
}

TEST(Spinora3Batch, DeeplyNestedInputIsRefusedBeforeAnythingIsBuilt) {
    const std::string deep(100000, '[');
    const std::string closing(100000, ']');
    const struct {
        const char* what;
        std::string json;
    } cases[] = {
        {"nested value", "{\"NAME\": " + deep + closing + "}"},
        {"nested value, unterminated", "{\"NAME\": " + deep},
        {"nested document", deep + closing},
        {"nested objects", "{\"NAME\": {\"a\": {\"b\": {}}}}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RunResult r = run({writeInput("deep.json", c.json).string()});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "spinora3-batch: arrays or objects nested more than 2 levels deep; a record is one "
                         "flat JSON object\n");
    }
    // One level below the record still gets the message that names the key.
    const RunResult shallow = run({writeInput("shallow.json", R"({"ALB_C": [1]})").string()});
    EXPECT_EQ(shallow.status, 2);
    EXPECT_NE(shallow.err.find("key \"ALB_C\": expected a number, got [1]"), std::string::npos)
        << shallow.err;
}

TEST(Spinora3Batch, IndexThatCannotBeComputedIsEmptied) {
    const struct {
        const char* what;
        const char* json;
    } cases[] = {
        {"typed class quotient",
         R"({"ALB_Q":4.8,"IGG_Q":2.0,"IGG_LIM":0,"MEASLES_QSpec":12.8,"MEASLES_AI":3.865,"MEASLES_p":true})"},
        {"QSpec cleared",
         R"({"ALB_C":220,"ALB_S":45,"IGG_C":78,"IGG_S":12,"MEASLES_AI":3.865,"MEASLES_p":true})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RunResult r = run({writeInput("stale.json", c.json).string()});
        ASSERT_EQ(r.status, 0) << r.err;
        const json out = json::parse(r.out);
        for (const char* f : {"MEASLES_AI", "MEASLES_n", "MEASLES_b", "MEASLES_p"})
            EXPECT_TRUE(out[f].is_null()) << f << " " << out[f];
    }
}

TEST(Spinora3Batch, AgeAboveTheRangeIsHeldOnceForCheckAndRecord) {
    const RunResult r = run({writeInput("old.json", R"({"AGE":150,"ALB_Q":13,"IGG_Q":5})").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "spinora3-batch: AGE 150 held at 120, the upper end of the range\n");
    const json out = json::parse(r.out);
    EXPECT_EQ(out["AGE"], 120);
    EXPECT_EQ(out["ALB_Q_above_age_limit"], true); // limit 12 at 120 years (14 at 150)
}

TEST(Spinora3Batch, LowSerumAlbuminFailsWithMessage) {
    const RunResult r = run({writeInput("low.json", R"({"ALB_C": 220, "ALB_S": 0.05})").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "spinora3-batch: Serum albumin too low to form the albumin quotient\n");
}

TEST(Spinora3Batch, HelpExplainsUsage) {
    const RunResult r = run({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("Usage: spinora3-batch", 0), 0u);
    EXPECT_NE(r.out.find("ALB_Q_above_age_limit"), std::string::npos);
}

} // namespace
