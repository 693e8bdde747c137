// SPDX-License-Identifier: GPL-3.0-or-later
// spinora3-batch's report: the findings printed after the recalculated record, the kappa
// cut-off taken from the command line.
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

json runCase5(const std::vector<std::string>& options = {}) {
    std::vector<std::string> args = options;
    args.push_back((kData / "case5.json").string());
    const RunResult r = run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return json::parse(r.out);
}

TEST(BatchReportKeys, Case5PrintsIndicesFindingsAndText) {
    const json out = runCase5();
    EXPECT_NEAR(out["KAPPA_INDEX"].get<double>(), 605.0 / (220.0 / 45), 1e-9);
    EXPECT_EQ(out["KAPPA_INDEX_raised"], true);
    EXPECT_EQ(out["KAPPA_CUTOFF"], 6.1);
    EXPECT_NEAR(out["IGG_INDEX"].get<double>(), 6.5 / 4.8, 1e-9);
    EXPECT_EQ(out["IGG_INDEX_raised"], true);
    EXPECT_NEAR(out["INTRATHECAL"]["IGG"]["IF"].get<double>(), 49.05, 5e-3);
    EXPECT_NEAR(out["INTRATHECAL"]["IGG"]["LOC"].get<double>(), 38.26, 5e-3);
    EXPECT_EQ(out["INTRATHECAL"]["IGA"]["IF"], 0.0);
    EXPECT_EQ(out["BARRIER"], "normal");
    EXPECT_EQ(out["MRZ_REACTION"], true);
    EXPECT_EQ(out["BLOOD_SUSPECTED"], false);
    EXPECT_NE(out["INTERPRETATION"].get<std::string>().find("The MRZ reaction is positive"),
              std::string::npos);
    // The report keys follow the colour check.
    auto it = out.begin();
    while (it.key() != "ALB_Q_above_age_limit")
        ++it;
    EXPECT_EQ((++it).key(), "KAPPA_INDEX");
}

TEST(BatchReportKeys, KappaCutOffFromTheCommandLine) {
    const json out = runCase5({"--kappa-cutoff", "130"});
    EXPECT_EQ(out["KAPPA_CUTOFF"], 130.0);
    EXPECT_EQ(out["KAPPA_INDEX_raised"], false);
    EXPECT_NE(out["INTERPRETATION"].get<std::string>().find("123.7 is not raised (cut-off 130)"),
              std::string::npos);
    const json typed = runCase5({"--kappa-cutoff", "4.25"});
    EXPECT_EQ(typed["KAPPA_CUTOFF"], 4.25);
    EXPECT_NE(typed["INTERPRETATION"].get<std::string>().find("(cut-off 4.25)"), std::string::npos);
}

json runRecord(const json& record) {
    const fs::path file = scratchFile("record.json");
    std::ofstream(file) << record.dump();
    const RunResult r = run({file.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    return json::parse(r.out);
}

TEST(BatchReportKeys, FollowTheFindingsOfTheRecord) {
    // The neuroborreliosis patient: blood of some 50 000 erythrocytes/µl could produce the
    // isolated IgM and, with QIgM above its limit, the raised Borrelia IgM index as well; no MRZ
    // index was determined.
    const json borreliosis = runRecord({{"AGE", 55},
                                        {"ALB_C", 580},
                                        {"ALB_S", 40},
                                        {"IGG_C", 102},
                                        {"IGG_S", 10},
                                        {"IGA_C", 13.6},
                                        {"IGA_S", 2},
                                        {"IGM_C", 7.8},
                                        {"IGM_S", 1},
                                        {"Borrelia_IgM_QSpec", 10.7},
                                        {"Borrelia_IgG_QSpec", 15.3}});
    EXPECT_EQ(borreliosis["BLOOD_SUSPECTED"], true);
    EXPECT_EQ(borreliosis["MRZ_REACTION"], nullptr);
    EXPECT_NE(borreliosis["INTERPRETATION"].get<std::string>().find("Borrelia (IgM) 2.11"),
              std::string::npos);

    // A newborn by dates: the limit of 28 applies, whatever AGE says.
    const json newborn = runRecord(
        {{"Geburtsdatum", "2023-03-01"}, {"SAMPLE_DATE", "2023-03-11"}, {"ALB_C", 120}, {"ALB_S", 10}});
    EXPECT_EQ(newborn["ALB_Q_above_age_limit"], false);
    EXPECT_EQ(newborn["BARRIER"], "normal");

    // Typed quotients: the fraction from the quotients alone, no amount; indices at exactly
    // their cut-offs are not raised.
    const json typed = runRecord({{"ALB_Q", 3.0}, {"IGG_Q", 2.1}, {"VEXA_Q", 18.3}});
    EXPECT_EQ(typed["IGG_INDEX_raised"], false);
    EXPECT_EQ(typed["KAPPA_INDEX_raised"], false);
    EXPECT_NEAR(typed["INTRATHECAL"]["KAPPA"]["IF"].get<double>(),
                (1 - typed["INTRATHECAL"]["KAPPA"]["LIM"].get<double>() / 18.3) * 100, 1e-9);
    EXPECT_EQ(typed["INTRATHECAL"]["KAPPA"]["LOC"], nullptr);
}

// The barrier grade, the IgG index's verdict and the MRZ reaction, recomputed here in integers
// from the rules (QAlb in tenths, the age limit (age + 60) / 15 from five years on, the IgG
// index raised above 0.7 only up to the age limit, the MRZ reaction from how many of the three
// indices are raised and how many untested), against the batch tool at and beside each bound.
TEST(BatchReportKeys, FindingsFollowTheRulesAtTheirBounds) {
    for (const int age : {5, 49, 60, 78, 80, 120}) {
        const int limitTimes15Tenths = 10 * (age + 60);               // 15 × limit, in tenths
        for (const int factorTimes2 : {2, 3, 6}) {                    // 1, 1.5 and 3 times the limit
            const int bound = limitTimes15Tenths * factorTimes2 / 30; // the bound in tenths (floor)
            for (const int tenths : {bound - 1, bound, bound + 1}) {
                // IgG index exactly 0.7 or just above it.
                for (const int hundredthsOver : {0, 1}) {
                    const int iggHundredths = 7 * tenths + hundredthsOver;
                    const json out =
                        runRecord({{"AGE", age}, {"ALB_Q", tenths / 10.0}, {"IGG_Q", iggHundredths / 100.0}});
                    const auto within = [&](int twiceFactor) {
                        return 30 * tenths <= twiceFactor * limitTimes15Tenths;
                    };
                    const char* grade = within(2)   ? "normal"
                                        : within(3) ? "mild"
                                        : within(6) ? "moderate"
                                                    : "severe";
                    SCOPED_TRACE("age " + std::to_string(age) + ", QAlb " + std::to_string(tenths) + "/10");
                    EXPECT_EQ(out["BARRIER"], grade);
                    if (std::string(grade) == "normal")
                        EXPECT_EQ(out["IGG_INDEX_raised"], 10 * iggHundredths > 70 * tenths);
                    else
                        EXPECT_EQ(out["IGG_INDEX_raised"], nullptr);
                }
            }
        }
    }
    // Measles, rubella, VZV indices as QSpec / QIgG (QIgG 2, under its limit): 0 untested.
    const double cases[][3] = {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {2, 2, 0},     {4, 4, 0},
                               {2, 2, 2}, {4, 2, 2}, {4, 4, 2}, {3.2, 3.2, 0}, {3.21, 3.21, 0}};
    for (const auto& qspec : cases) {
        json record = {{"AGE", 40}, {"ALB_C", 200}, {"ALB_S", 40}, {"IGG_C", 20}, {"IGG_S", 10}};
        int raised = 0, untested = 0;
        const char* keys[] = {"MEASLES_QSpec", "RUBELLA_QSpec", "VZV_QSpec"};
        for (int i = 0; i < 3; ++i) {
            if (qspec[i] == 0) {
                ++untested;
                continue;
            }
            record[keys[i]] = qspec[i];
            raised += qspec[i] * 100 > 160 * 2 ? 1 : 0; // index above 1.6
        }
        const json want = untested == 3           ? json(nullptr)
                          : raised >= 2           ? json(true)
                          : raised + untested < 2 ? json(false)
                                                  : json("not conclusive");
        EXPECT_EQ(runRecord(record)["MRZ_REACTION"], want) << record.dump();
    }
}

TEST(BatchReportKeys, BadKappaCutOffIsAUsageError) {
    for (const char* bad : {"0", "-1", "6,1", "abc", "nan"}) {
        const RunResult r = run({"--kappa-cutoff", bad, (kData / "case5.json").string()});
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_EQ(r.out, "") << bad;
        EXPECT_NE(r.err.find("--kappa-cutoff needs a positive number"), std::string::npos) << r.err;
    }
}

TEST(BatchReportFile, WritesTheReportAsPdf) {
    const fs::path pdf = scratchFile("report.pdf");
    const json out = runCase5({"--report", pdf.string()});
    EXPECT_EQ(out["BARRIER"], "normal");
    EXPECT_EQ(slurp(pdf).substr(0, 5), "%PDF-");
    EXPECT_FALSE(fs::exists(pdf.string() + ".tmp"));
}

TEST(BatchReportFile, NeverOverwritesTheRecordOrADiagram) {
    const std::string input = (kData / "case5.json").string();
    const std::string svg = scratchFile("igx.svg").string();
    const RunResult onInput = run({"--report", input, input});
    EXPECT_EQ(onInput.status, 2);
    EXPECT_NE(onInput.err.find("--report would overwrite"), std::string::npos) << onInput.err;
    const RunResult onDiagram = run({"--igx", svg, "--report", svg, input});
    EXPECT_EQ(onDiagram.status, 2);
    EXPECT_FALSE(fs::exists(svg));
}

TEST(BatchReportFile, UnwritableReportFailsWithStatus1) {
    const RunResult r =
        run({"--report", (scratchDir() / "missing" / "r.pdf").string(), (kData / "case5.json").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("cannot be written"), std::string::npos) << r.err;
}

} // namespace
