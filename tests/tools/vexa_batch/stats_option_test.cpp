// SPDX-License-Identifier: GPL-3.0-or-later
// vexa-batch --stats: its options, and the JSON file of a small cohort read from a CSV workbook.
#include "tests/support/temp_folder.h"
#include "tools/vexa_batch/stats_option.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <fstream>

namespace {

using test_support::TempFolder;

TEST(VexaBatchStatsOptions, ReadsListsMarkerAndCutoffBesideTheOtherOptions) {
    const char* argv[] = {
        "vexa-batch",     "--positive", "MS,, CIS",           "--stats=s.json", "--marker=VEXA_IF",
        "--kappa-cutoff", "5.9",        "--negative=Control", "in.xlsx",        "--",
        "--marker"};
    vexa_batch::Options options;
    const cohort_stats::StatisticsOptions stats = vexa_batch::parseOptionsWithStats(11, argv, options);
    EXPECT_EQ(options.statsFile, "s.json");
    EXPECT_EQ(options.inputs, (std::vector<std::string>{"in.xlsx", "--marker"}));
    EXPECT_EQ(stats.positive, (std::vector<std::string>{"MS", " CIS"}));
    EXPECT_EQ(stats.negative, std::vector<std::string>{"Control"});
    EXPECT_EQ(stats.marker, cohort_stats::Measure::VEXA_IF);
    EXPECT_EQ(stats.kappaCutoff, 5.9);
}

TEST(VexaBatchStatsOptions, RefusesBadValues) {
    const std::vector<std::vector<const char*>> cases = {
        {"vexa-batch", "--stats", "s.json", "--marker", "ALB_Q", "in.xlsx"},
        {"vexa-batch", "--stats", "s.json", "--kappa-cutoff", "6,1", "in.xlsx"},
        {"vexa-batch", "--stats", "s.json", "--kappa-cutoff=inf", "in.xlsx"},
        {"vexa-batch", "--stats", "s.json", "--positive", "A", "--positive", "B", "in.xlsx"},
        {"vexa-batch", "--stats", "s.json", "in.xlsx", "--negative"},
        {"vexa-batch", "--positive", "MS", "in.xlsx"}, // no --stats
        {"vexa-batch", "--stats", "in.xlsx", "in.xlsx"},
    };
    for (const auto& argv : cases) {
        vexa_batch::Options options;
        EXPECT_THROW(vexa_batch::parseOptionsWithStats(static_cast<int>(argv.size()), argv.data(), options),
                     vexa_batch::UsageError)
            << argv[3];
    }
}

// Runs vexa-batch in `folder`; returns its exit status and leaves its standard error in err.txt.
int runBatch(const TempFolder& folder, const std::string& args) {
    const std::string command =
        "cd '" + folder.path().string() + "' && '" VEXA_BATCH "' " + args + " >/dev/null 2>err.txt";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Kappa indices of MS and controls typed as quotients; pROC 1.18 gives the AUC 0.82291666666666663
// with the DeLong interval [0.57353686824801442, 1].
void writeCohort(const std::filesystem::path& path) {
    std::ofstream(path) << "ID,GROUP,ALB (Q),VEXA (Q)\n"
                           "1,MS,5,60.5\n2,Control,4.1,8.2\n3, ms,6.2,31\n4,Ms ,4.8,12.2\n5,MS,7.1,250\n"
                           "6,MS,3,18.3\n7,MS,9.0,40\n8,MS,3.9,80.3\n9,MS,6.6,20\n10,CONTROL ,5.9,10.1\n"
                           "11,Control,7.3,40.1\n12,Control,6.0,9.0\n13,Control,8.8,14.4\n14,Control,7,42.7\n"
                           "15,OND,6,45\n";
}

TEST(VexaBatchStats, WritesGroupsAndAccuracyAsJson) {
    TempFolder folder;
    writeCohort(folder / "c.csv");
    ASSERT_EQ(runBatch(folder, "--stats s.json --positive ms --negative CONTROL c.csv"), 0);
    const auto json = nlohmann::json::parse(readText(folder / "s.json"));
    EXPECT_EQ(json["marker"], "KAPPA_INDEX");
    EXPECT_EQ(json["cutoff"], 6.1);
    ASSERT_EQ(json["groups"].size(), 4u);
    EXPECT_EQ(json["groups"][3]["group"], "(all)");
    EXPECT_EQ(json["groups"][0]["kappa_raised"], (nlohmann::json{{"n", 3}, {"of", 8}, {"percent", 37.5}}));
    EXPECT_TRUE(json["groups"][0]["VEXA_IF"]["median"].is_null());
    const auto& accuracy = json["accuracy"];
    EXPECT_EQ(accuracy["positive"], nlohmann::json::array({"MS"}));
    EXPECT_NEAR(accuracy["auc"].get<double>(), 0.82291666666666663, 1e-9);
    EXPECT_NEAR(accuracy["auc_ci"][0].get<double>(), 0.57353686824801442, 1e-9);
    EXPECT_TRUE(accuracy["at_cutoff"]["lr_positive"].is_null());
    EXPECT_EQ(accuracy["at_cutoff"]["lr_negative"], 0.625);
    EXPECT_EQ(accuracy["roc"].size(), 14u);
    EXPECT_TRUE(accuracy["roc"][0][0].is_null()); // below every value
    EXPECT_EQ(accuracy["roc"][1][0], 1.5681818181818181);
}

// The study figures of the same cohort, checked against R: wilcox.test(ms, controls) W 39.5, p
// 0.052547236445479595 (ties: normal approximation); kruskal.test over MS, Control and OND H
// 4.9750298151460965, p 0.083116261730323548; at the cut-off 6.1 (compared in decimal, so 6.1 itself
// is not raised) 3 of 8 cases and 0 of 6 controls are positive: fisher.test p 0.20879120879120883,
// chisq.test 1.0694444444444446, p 0.30107096635160846.
TEST(VexaBatchStats, WritesTheTestsAndTablesOfAStudy) {
    TempFolder folder;
    writeCohort(folder / "c.csv");
    ASSERT_EQ(runBatch(folder, "--stats s.json --positive ms --negative CONTROL --level 90 --prevalence 0.1 "
                               "--bootstrap 300 --seed 3 c.csv"),
              0);
    const auto json = nlohmann::json::parse(readText(folder / "s.json"));
    EXPECT_EQ(json["level"], 0.9);
    const auto& kruskal = json["group_tests"]["KAPPA_INDEX"];
    EXPECT_NEAR(kruskal["h"].get<double>(), 4.9750298151460965, 1e-12);
    EXPECT_NEAR(kruskal["p"].get<double>(), 0.083116261730323548, 1e-12);
    EXPECT_TRUE(json["group_tests"]["VEXA_IF"].is_null()) << "typed quotients give no fraction";
    const auto& a = json["accuracy"];
    EXPECT_EQ(a["marker_test"]["w"], 39.5);
    EXPECT_NEAR(a["marker_test"]["p"].get<double>(), 0.052547236445479595, 1e-12);
    EXPECT_EQ(a["marker_test"]["exact"], false);
    const auto& table = a["cutoff_table"];
    EXPECT_EQ(table["true_positive"], 3);
    EXPECT_EQ(table["false_negative"], 5);
    EXPECT_EQ(table["false_positive"], 0);
    EXPECT_EQ(table["true_negative"], 6);
    EXPECT_EQ(table["ppv"]["value"], 1.0);
    EXPECT_TRUE(table["lr_positive"].is_null()) << "no false positive";
    EXPECT_EQ(table["ppv_at_prevalence"]["value"], 1.0) << "no false positive";
    EXPECT_TRUE(table["ppv_at_prevalence"]["ci"].is_null()) << "LR+ is infinite";
    EXPECT_NEAR(table["npv_at_prevalence"]["value"].get<double>(),
                1 - 0.1 / 0.9 * 0.625 / (1 + 0.1 / 0.9 * 0.625), 1e-12);
    EXPECT_NEAR(a["positivity"]["fisher_p"].get<double>(), 0.20879120879120883, 1e-12);
    EXPECT_NEAR(a["positivity"]["chi_squared"]["statistic"].get<double>(), 1.0694444444444446, 1e-12);
    EXPECT_EQ(a["positivity"]["chi_squared"]["small_expected"], true);
    EXPECT_EQ(a["youden_ties"].size(), 1u);
    EXPECT_EQ(a["youden_bootstrap"]["seed"], 3);
    EXPECT_EQ(a["youden_bootstrap"]["replicates"], 300);
    EXPECT_LE(a["youden_bootstrap"]["sensitivity_ci"][0].get<double>(),
              a["youden"]["sensitivity"].get<double>());
    EXPECT_TRUE(a["marker_comparison"].is_null()) << "no row has both markers";
}

TEST(VexaBatchStatsOptions, RefusesBadStudyOptions) {
    for (const char* bad : {"--level=80", "--level=0.5", "--prevalence=0", "--prevalence=1.5",
                            "--bootstrap=0", "--bootstrap=-3", "--seed=x"}) {
        const char* argv[] = {"vexa-batch", "--stats", "s.json", bad, "in.xlsx"};
        vexa_batch::Options options;
        EXPECT_THROW(vexa_batch::parseOptionsWithStats(5, argv, options), vexa_batch::UsageError) << bad;
    }
    const char* argv[] = {"vexa-batch", "--stats",     "s.json", "--level",
                          "99",         "--bootstrap", "2000",   "in.xlsx"};
    vexa_batch::Options options;
    const auto stats = vexa_batch::parseOptionsWithStats(8, argv, options);
    EXPECT_EQ(stats.level, 0.99);
    EXPECT_EQ(stats.bootstrapReplicates, 2000u);
}

// Typed quotients give no intrathecal fraction, so the marker VEXA_IF finds no cases.
TEST(VexaBatchStats, AccuracyNullWithoutCasesAndUnknownGroupsExitWithTwo) {
    TempFolder folder;
    writeCohort(folder / "c.csv");
    ASSERT_EQ(runBatch(folder, "--stats s.json --positive MS --negative OND --marker VEXA_IF c.csv"), 0);
    EXPECT_TRUE(nlohmann::json::parse(readText(folder / "s.json"))["accuracy"].is_null());
    EXPECT_NE(readText(folder / "err.txt").find("no cases"), std::string::npos);
    EXPECT_EQ(runBatch(folder, "--stats t.json --positive MS,PML --negative Controls c.csv"), 2);
    EXPECT_NE(readText(folder / "err.txt").find("PML, Controls"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder / "t.json"));
}

} // namespace
