// SPDX-License-Identifier: GPL-3.0-or-later
// Per-group figures and diagnostic accuracy of a small cohort table. Expected numbers from R 4.2:
// quantile(type = 7), pROC 1.18 and prop.test(correct = FALSE) on the same quotients.
#include "cohort_stats/statistics/cohort_statistics.h"
#include "cohort_stats/statistics/statistics_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace cohort_stats {
namespace {

struct TableRow {
    const char* group;
    bool active;
    double albQ;
    std::optional<double> vexaQ, vexaIf, qLim;
};

// MS in three spellings (and one row switched off, one without an albumin quotient), Control in two,
// a single OND row and a row without a group. 30.5 / 5 and 18.3 / 3 are kappa indices of exactly 6.1.
const TableRow kRows[] = {
    {"MS", true, 5, 60.5, 12.5, 30},
    {"Control", true, 4.1, 8.2, 0, 30},
    {" ms", true, 6.2, 31, 0, 30},
    {"Ms ", true, 4.8, 12.2, 0, 30},
    {"MS", true, 7.1, 250, 70.2, 30},
    {"MS", true, 3, 18.3, 0, 30},
    {"MS", true, 9.0, 40, 5.5, 30},
    {"MS", true, 3.9, 80.3, 60, 30},
    {"MS", true, 6.6, 20, 0, 30},
    {"MS", false, 5, 100, 0, 30},
    {"MS", true, 0, 100, 0, 30},
    {"CONTROL ", true, 5.9, 10.1, 0, 30},
    {"Control", true, 7.3, 40.1, 20.1, 30},
    {"Control", true, 6.0, 9.0, 0, 30},
    {"Control", true, 8.8, 14.4, 0, 30},
    {"Control", true, 7, 42.7, 25.0, 30},
    {"Control", true, 6.5, std::nullopt, std::nullopt, std::nullopt},
    {"OND", true, 6, 45, 33.3, std::nullopt},
    {"  ", true, 5, 10, std::nullopt, std::nullopt},
};

cohort::ExcelMemTable cohortTable() {
    namespace f = cohort::fields;
    cohort::ExcelMemTable table;
    for (const TableRow& r : kRows) {
        cohort::CohortRow row;
        row.setText(f::GROUP, r.group);
        row.setBoolean(f::active, r.active);
        row.setReal(f::ALB_Q, r.albQ);
        // As the recalculation stores them: a fraction of 0 as an empty "VEXA IF" beside a "VEXA LOC"
        // and a CSF value.
        const bool noSynthesis = r.vexaIf == 0.0;
        if (r.vexaIf)
            row.setReal(f::VEXA_CSF, 1);
        const std::pair<std::size_t, std::optional<double>> optional[] = {
            {f::VEXA_Q, r.vexaQ},
            {f::VEXA_IF, noSynthesis ? std::nullopt : r.vexaIf},
            {f::VEXA_LOC, noSynthesis ? std::optional(-0.5) : r.vexaIf},
            {f::Q_LIM, r.qLim}};
        for (const auto& [field, value] : optional) {
            if (value) {
                row.setReal(field, *value);
            }
        }
        table.post(row);
    }
    return table;
}

const StatisticsRows kStatisticsRows = statisticsRows(cohortTable());

StatisticsOptions msAgainstControls(Measure marker = Measure::KAPPA_INDEX) {
    StatisticsOptions options;
    options.marker = marker;
    options.positive = {"ms"};
    options.negative = {" control"};
    return options;
}

void expectSummary(const Summary& s, std::size_t n, double median, double q1, double q3, double min,
                   double max) {
    EXPECT_EQ(s.n, n);
    EXPECT_DOUBLE_EQ(s.median, median);
    EXPECT_DOUBLE_EQ(s.q1, q1);
    EXPECT_DOUBLE_EQ(s.q3, q3);
    EXPECT_DOUBLE_EQ(s.min, min);
    EXPECT_DOUBLE_EQ(s.max, max);
}

void expectShare(const Share& s, std::size_t n, std::size_t of, double percent) {
    EXPECT_EQ(s.n, n);
    EXPECT_EQ(s.of, of);
    EXPECT_DOUBLE_EQ(s.percent, percent);
}

TEST(CohortStatistics, GroupsFollowTheTableAndIgnoreCaseAndBlanks) {
    const CohortStatistics stats = cohortStatistics(kStatisticsRows, {});
    ASSERT_EQ(stats.groups.size(), 5u);
    const char* names[] = {"MS", "Control", "OND", "(no group)", "(all)"};
    const std::size_t rows[] = {10, 7, 1, 1, 19};
    const std::size_t active[] = {8, 7, 1, 1, 17};
    for (std::size_t g = 0; g < 5; ++g) {
        EXPECT_EQ(stats.groups[g].group, names[g]);
        EXPECT_EQ(stats.groups[g].rows, rows[g]) << names[g];
        EXPECT_EQ(stats.groups[g].active, active[g]) << names[g];
    }
    EXPECT_FALSE(stats.accuracy);
    EXPECT_TRUE(stats.accuracyNote.empty());
    EXPECT_EQ(stats.groups[0].otherSpellings, (std::vector<std::string>{"ms", "Ms"}));
    EXPECT_EQ(stats.groups[1].otherSpellings, (std::vector<std::string>{"CONTROL"}));
    EXPECT_TRUE(stats.groups[2].otherSpellings.empty());
    EXPECT_EQ(spellingsNote(stats),
              "Groups written with other letter case or blanks are counted together: \"MS\" also "
              "holds the rows written \"ms\", \"Ms\"; \"Control\" also holds the rows "
              "written \"CONTROL\".");
}

// Spellings that only a Unicode comparison finds equal are one group; groups that differ after ten
// characters stay apart.
TEST(CohortStatistics, GroupsCompareAsUnicodeText) {
    cohort::ExcelMemTable table;
    for (const char* group : {"L\u00E4hmung", "L\u00C4HMUNG", "Kontrolle", "Kontrolle\u00A0",
                              "Neuroborreliose gesichert", "Neuroborreliose m\u00F6glich"}) {
        cohort::CohortRow row;
        row.setText(cohort::fields::GROUP, group);
        row.setBoolean(cohort::fields::active, true);
        row.setReal(cohort::fields::ALB_Q, 5);
        row.setReal(cohort::fields::VEXA_Q, 20);
        table.post(row);
    }
    const CohortStatistics stats = cohortStatistics(statisticsRows(table), {});
    std::vector<std::string> groups;
    for (const GroupFigures& g : stats.groups) {
        groups.push_back(g.group);
    }
    EXPECT_EQ(groups, (std::vector<std::string>{"L\u00E4hmung", "Kontrolle", "Neuroborreliose gesichert",
                                                "Neuroborreliose m\u00F6glich", "(all)"}));
    EXPECT_EQ(stats.groups[0].otherSpellings, (std::vector<std::string>{"L\u00C4HMUNG"}));
    EXPECT_TRUE(stats.groups[1].otherSpellings.empty())
        << "a no-break space around the name is no other spelling";
}

TEST(CohortStatistics, SummariesAndSharesPerGroup) {
    const CohortStatistics stats = cohortStatistics(kStatisticsRows, {});
    const GroupFigures& ms = stats.groups[0];
    expectSummary(ms.summary(Measure::ALB_Q), 8, 5.6, 4.575, 6.725, 3, 9);
    expectSummary(ms.summary(Measure::KAPPA_INDEX), 8, 5.5500000000000007, 4.0909090909090908,
                  14.2224358974358971, 2.5416666666666665, 35.2112676056338074);
    expectShare(ms.aboveLimit, 5, 8, 62.5);
    expectShare(ms.kappaRaised, 3, 8, 37.5); // 18.3 / 3 is exactly the cut-off

    const GroupFigures& control = stats.groups[1];
    expectSummary(control.summary(Measure::ALB_Q), 7, 6.5, 5.95, 7.15, 4.1, 8.8);
    expectSummary(control.summary(Measure::KAPPA_INDEX), 6, 1.8559322033898304, 1.6552388289676423,
                  4.6198630136986303, 1.5, 42.7 / 7);
    expectShare(control.aboveLimit, 2, 6, 100.0 * 2 / 6);
    expectShare(control.kappaRaised, 0, 6, 0);

    const GroupFigures& ond = stats.groups[2];
    expectSummary(ond.summary(Measure::KAPPA_INDEX), 1, 7.5, 7.5, 7.5, 7.5, 7.5);
    EXPECT_EQ(ond.aboveLimit.of, 0u);
    EXPECT_TRUE(std::isnan(ond.aboveLimit.percent));
    EXPECT_EQ(stats.groups[3].summary(Measure::VEXA_IF).n, 0u);

    const GroupFigures& all = stats.groups[4];
    expectSummary(all.summary(Measure::ALB_Q), 17, 6, 5, 7, 3, 9);
    expectSummary(all.summary(Measure::VEXA_Q), 16, 25.5, 11.674999999999999, 43.275000000000006, 8.2, 250);
    expectSummary(all.summary(Measure::KAPPA_INDEX), 16, 4.7222222222222223, 2, 6.45, 1.5,
                  35.2112676056338074);
    expectSummary(all.summary(Measure::VEXA_IF), 15, 0, 0, 22.55, 0, 70.2);
    expectShare(all.kappaRaised, 4, 16, 25);
}

TEST(CohortStatistics, KappaIndexAccuracyMatchesPRoc) {
    const CohortStatistics stats = cohortStatistics(kStatisticsRows, msAgainstControls());
    ASSERT_TRUE(stats.accuracy);
    const Accuracy& a = *stats.accuracy;
    EXPECT_EQ(a.positive, std::vector<std::string>{"MS"});
    EXPECT_EQ(a.negative, std::vector<std::string>{"Control"});
    EXPECT_EQ(a.cases, 8u);
    EXPECT_EQ(a.controls, 6u);
    EXPECT_NEAR(a.roc.auc, 0.82291666666666663, 1e-9);
    EXPECT_NEAR(a.roc.aucInterval->low, 0.57353686824801442, 1e-9);
    EXPECT_EQ(a.roc.aucInterval->high, 1.0);
    EXPECT_EQ(a.roc.youden.threshold, (8.2 / 4.1 + 12.2 / 4.8) / 2);
    EXPECT_EQ(a.roc.youden.sensitivity, 1.0);
    EXPECT_DOUBLE_EQ(a.roc.youden.specificity, 4.0 / 6);
    EXPECT_EQ(a.roc.curve.size(), 14u);
    EXPECT_EQ(a.atCutoff.sensitivity, 3.0 / 8);
    EXPECT_NEAR(a.atCutoff.sensitivityInterval.low, 0.13684428582359742, 1e-12);
    EXPECT_NEAR(a.atCutoff.sensitivityInterval.high, 0.69425760539737269, 1e-12);
    EXPECT_EQ(a.atCutoff.specificity, 1.0); // 42.7 / 7 is exactly the cut-off: at or below it
    EXPECT_NEAR(a.atCutoff.specificityInterval.low, 0.60966571209783482, 1e-12);
    EXPECT_FALSE(a.atCutoff.lrPositive);
    EXPECT_DOUBLE_EQ(*a.atCutoff.lrNegative, 0.625);
}

TEST(CohortStatistics, IntrathecalFractionAsMarkerWithItsOwnCutoff) {
    const CohortStatistics stats = cohortStatistics(kStatisticsRows, msAgainstControls(Measure::VEXA_IF));
    EXPECT_EQ(stats.cutoff, 0.0);
    ASSERT_TRUE(stats.accuracy);
    const Accuracy& a = *stats.accuracy;
    EXPECT_EQ(a.controls, 6u); // the Control row without a fraction is left out
    EXPECT_NEAR(a.roc.auc, 0.58333333333333337, 1e-9);
    EXPECT_NEAR(a.roc.aucInterval->low, 0.29246642672392664, 1e-9);
    EXPECT_NEAR(a.roc.aucInterval->high, 0.87420023994274010, 1e-9);
    EXPECT_EQ(a.roc.youden.threshold, 42.5);
    EXPECT_EQ(a.atCutoff.sensitivity, 0.5);
    EXPECT_DOUBLE_EQ(a.atCutoff.specificity, 4.0 / 6);
    EXPECT_NEAR(a.atCutoff.specificityInterval.high, 0.90322858889421964, 1e-12);
}

// A row with a typed kappa quotient and an amount but no kappa CSF value has an unknown fraction, not
// one of 0; and the kappa index comes from the concentrations where they exist, not from quotients
// cut to one decimal.
TEST(CohortStatistics, UnknownFractionIsNoZeroAndTheKappaIndexUsesTheConcentrations) {
    namespace f = cohort::fields;
    cohort::ExcelMemTable table;
    const auto add = [&](const char* group, std::optional<double> vexaCsf, double vexaIf) {
        cohort::CohortRow row;
        row.setText(f::GROUP, group);
        row.setBoolean(f::active, true);
        row.setReal(f::ALB_Q, 5);
        row.setReal(f::VEXA_Q, 40);
        row.setReal(f::VEXA_Ser, 10);
        row.setReal(f::VEXA_LOC, -0.5);
        if (vexaCsf)
            row.setReal(f::VEXA_CSF, *vexaCsf);
        if (vexaIf > 0)
            row.setReal(f::VEXA_IF, vexaIf);
        table.post(row);
    };
    add("MS", 0.4, 30);
    add("MS", std::nullopt, 0); // typed quotient, no CSF value: unknown
    add("MS", 0.001, 0);        // a CSF value of 0.001 is none
    add("Control", 0.4, 0);     // at or below the curve: 0
    // QAlb 207.6 / 40 = 5.19, stored cut to 5.1; QVEXA 0.63 / 20 = 31.5: index 6.069, not above 6.1,
    // although 31.5 / 5.1 = 6.18 would be.
    cohort::CohortRow cut;
    cut.setText(f::GROUP, "Control");
    cut.setBoolean(f::active, true);
    for (const auto& [field, value] : {std::pair{f::ALB_CSF, 207.6},
                                       {f::ALB_Ser, 40.0},
                                       {f::ALB_Q, 5.1},
                                       {f::VEXA_CSF, 0.63},
                                       {f::VEXA_Ser, 20.0},
                                       {f::VEXA_Q, 31.5}})
        cut.setReal(field, value);
    table.post(cut);

    const CohortStatistics stats =
        cohortStatistics(statisticsRows(table), msAgainstControls(Measure::VEXA_IF));
    EXPECT_EQ(stats.groups[0].summary(Measure::VEXA_IF).n, 1u);
    EXPECT_EQ(stats.groups[0].summary(Measure::VEXA_IF).median, 30);
    EXPECT_EQ(stats.groups[1].summary(Measure::VEXA_IF).n, 1u);
    EXPECT_DOUBLE_EQ(stats.groups[1].summary(Measure::KAPPA_INDEX).min, 31.5 / 5.19);
    expectShare(stats.groups[1].kappaRaised, 1, 2, 50); // only the other control, 40 / 5
}

TEST(CohortStatistics, AccuracyNeedsBothListsAndRowsOnBothSides) {
    StatisticsOptions onlyPositive = msAgainstControls();
    onlyPositive.negative.clear();
    EXPECT_FALSE(cohortStatistics(kStatisticsRows, onlyPositive).accuracy);

    StatisticsOptions noControls = msAgainstControls(Measure::VEXA_IF);
    noControls.negative = {""}; // the row without a group has no intrathecal fraction
    const CohortStatistics stats = cohortStatistics(kStatisticsRows, noControls);
    EXPECT_FALSE(stats.accuracy);
    EXPECT_NE(stats.accuracyNote.find("no controls"), std::string::npos) << stats.accuracyNote;
}

TEST(CohortStatistics, RefusesUnknownGroupsAndAGroupOnBothSides) {
    StatisticsOptions unknown = msAgainstControls();
    unknown.positive = {"MS", "PML"};
    unknown.negative = {"Controls"};
    try {
        cohortStatistics(kStatisticsRows, unknown);
        FAIL() << "unknown groups accepted";
    } catch (const StatisticsInputError& e) {
        EXPECT_STREQ(e.what(), "no such group in the table: PML, Controls");
    }
    StatisticsOptions both = msAgainstControls();
    both.negative = {"Control", "ms "};
    EXPECT_THROW(cohortStatistics(kStatisticsRows, both), StatisticsInputError);
    StatisticsOptions wrongMarker;
    wrongMarker.marker = Measure::ALB_Q;
    EXPECT_THROW(cohortStatistics(kStatisticsRows, wrongMarker), StatisticsInputError);
}

} // namespace
} // namespace cohort_stats
