// SPDX-License-Identifier: GPL-3.0-or-later
// "Save Statistics…": the worksheet "Statistics" read back cell by cell.
#include "cohort_stats/core/workbook/workbook.h"
#include "cohort_stats/statistics/statistics_table.h"
#include "cohort_stats/statistics/statistics_workbook.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace cohort_stats {
namespace {

// Two groups, one with a value and one without, and an accuracy of three ROC points.
CohortStatistics smallStatistics() {
    CohortStatistics s;
    s.groups.resize(2);
    s.groups[0].group = "MS";
    s.groups[0].rows = 3;
    s.groups[0].summaries[0] = summarize(std::vector<double>{2, 4, 9});
    s.groups[1].group = "(all)";
    s.groups[1].kappaRaised = {1, 4, 25};
    s.groups[1].aboveLimit.percent = std::numeric_limits<double>::quiet_NaN();
    Accuracy a;
    a.positive = {"MS"};
    a.negative = {"Control", "OND"};
    a.roc = analyzeRoc(std::vector<double>{5}, std::vector<double>{1});
    a.cases = 1;
    a.controls = 1;
    a.atCutoff = accuracyAtCutoff(1, 1, 1, 1);
    a.cutoffTable = cutoffRow({.truePositive = 1, .falsePositive = 0, .trueNegative = 1, .falseNegative = 0});
    s.accuracy = a;
    return s;
}

std::vector<std::vector<cohort::Cell>> readSheet(const std::filesystem::path& path) {
    const auto book = cohort::openWorkbook(path);
    EXPECT_EQ(book->sheetNames(), std::vector<std::string>{"Statistics"});
    std::vector<std::vector<cohort::Cell>> rows;
    auto cursor = book->rows(0);
    cohort::Row row;
    while (cursor->next(row)) {
        rows.resize(row.index + 1);
        for (std::size_t c = 0; c < row.size(); ++c) {
            rows[row.index].push_back(row.at(c));
        }
    }
    return rows;
}

TEST(StatisticsWorkbook, WritesGroupsFiguresAndRocBelowEachOther) {
    test_support::TempFolder folder;
    const auto path = folder.path() / "stats.xlsx";
    writeStatisticsWorkbook(smallStatistics(), path);
    const auto rows = readSheet(path);
    const std::size_t groupColumns = groupTable(smallStatistics()).headings.size();
    ASSERT_EQ(groupColumns, 33u);
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0][0].text, "Group");
    EXPECT_EQ(rows[0][4].text, "ALB_Q median");
    EXPECT_EQ(rows[1][0].text, "MS");
    EXPECT_EQ(rows[1][4].number, 4);
    EXPECT_EQ(rows[1][5].number, 3);  // Q1 of 2, 4, 9
    EXPECT_EQ(rows[2][9].number, 0);  // no values of VEXA_Q
    EXPECT_TRUE(rows[2][10].empty()); // and so no median
    EXPECT_EQ(rows[2][groupColumns - 1].number, 25);
    EXPECT_TRUE(rows[2][groupColumns - 4].empty()); // percent of no rows
    // a blank row, then the figures
    EXPECT_TRUE(rows[3].empty());
    EXPECT_EQ(rows[4][0].text, "Figure");
    EXPECT_EQ(rows[6][1].number, 6.1);
    EXPECT_EQ(rows[8][1].text, "Control, OND");
    EXPECT_EQ(rows[11][0].text, "AUC");
    EXPECT_EQ(rows[11][1].number, 1);
    // the figures are found by their labels; the first "LR+" is the ratio at the cut-off
    const auto rowOf = [&](const std::string& label) {
        for (std::size_t r = 4; r < rows.size(); ++r) {
            if (!rows[r].empty() && rows[r][0].text == label) {
                return r;
            }
        }
        return rows.size();
    };
    ASSERT_LT(rowOf("LR+"), rows.size());
    EXPECT_EQ(rows[rowOf("LR+")][1].text, "none");
    EXPECT_EQ(rows[rowOf("True positives")][1].number, 1);
    EXPECT_EQ(rows[rowOf("Youden thresholds (all ties)")][1].text, "3");
    // a blank row, then the ROC points with the outermost thresholds as text and the counts
    const std::size_t roc = rowOf("Threshold");
    ASSERT_EQ(rows.size(), roc + 1 + 3);
    EXPECT_TRUE(rows[roc - 1].empty());
    EXPECT_EQ(rows[roc][3].text, "TP");
    EXPECT_EQ(rows[roc + 1][0].text, "-inf");
    EXPECT_EQ(rows[roc + 1][3].number, 1); // below every value: the case is positive
    EXPECT_EQ(rows[roc + 1][4].number, 1); // and so is the control
    EXPECT_EQ(rows[roc + 2][0].number, 3);
    EXPECT_EQ(rows[roc + 3][0].text, "+inf");
    EXPECT_EQ(rows[roc + 3][2].number, 1);
    EXPECT_EQ(rows[roc + 3][5].number, 1); // above every value: the control is a true negative
}

} // namespace
} // namespace cohort_stats
