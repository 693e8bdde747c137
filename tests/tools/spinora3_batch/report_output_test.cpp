// spinora3-batch's report: the findings printed after the recalculated record, the kappa
// cut-off taken from the command line.
#include "batch_run.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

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
    EXPECT_NEAR(out["KAPPA_INDEX"].get<double>(), 605.0 / 4.8, 1e-9);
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
    EXPECT_NE(out["INTERPRETATION"].get<std::string>().find("126.0 is not raised (cut-off 130.0)"),
              std::string::npos);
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
