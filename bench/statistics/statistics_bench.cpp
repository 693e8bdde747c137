// SPDX-License-Identifier: GPL-3.0-or-later
// Statistics of a cohort of 100 000 rows in four groups: reading the table, computing every figure
// with the ROC curve of two positive groups against one negative, and both together as the window
// does after a change. The peer is the floor of the work: sorting the values of the four measures once.
#include "cohort_stats/statistics/cohort_statistics.h"
#include "cohort_stats/statistics/paired_roc.h"
#include "cohort_stats/statistics/rank_tests.h"
#include "cohort_stats/statistics/youden_bootstrap.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

constexpr std::size_t kRows = 100000;

cohort::ExcelMemTable cohortTable() {
    namespace f = cohort::fields;
    static const char* const groups[] = {"MS", "CIS", "Control", "OND"};
    const double shift[] = {2.8, 2.2, 0.6, 1.0};
    std::mt19937 random(31);
    std::uniform_real_distribution<double> albumin(2.5, 17.0);
    std::normal_distribution<double> logKappa(0.0, 0.9);
    std::uniform_real_distribution<double> fraction(0.0, 95.0);
    cohort::ExcelMemTable table;
    for (std::size_t i = 0; i < kRows; ++i) {
        cohort::CohortRow row;
        const std::size_t g = i % 4;
        const double albQ = std::round(albumin(random) * 10) / 10;
        row.setBoolean(f::active, true);
        row.setText(f::GROUP, groups[g]);
        row.setReal(f::ALB_Q, albQ);
        row.setReal(f::VEXA_Q, std::round(albQ * std::exp(shift[g] + logKappa(random)) * 10) / 10);
        row.setReal(f::Q_LIM, albQ * 2.5);
        row.setReal(f::VEXA_IF, g < 2 ? std::round(fraction(random)) : 0.0);
        table.post(std::move(row));
    }
    return table;
}

const cohort::ExcelMemTable& table() {
    static const cohort::ExcelMemTable cohort = cohortTable();
    return cohort;
}

cohort_stats::StatisticsOptions options() {
    cohort_stats::StatisticsOptions o;
    o.positive = {"MS", "CIS"};
    o.negative = {"Control"};
    return o;
}

void BM_ReadRows(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(cohort_stats::statisticsRows(table()));
    }
}

void BM_Figures(benchmark::State& state) {
    const cohort_stats::StatisticsRows rows = cohort_stats::statisticsRows(table());
    for (auto _ : state) {
        benchmark::DoNotOptimize(cohort_stats::cohortStatistics(rows, options()));
    }
}

void BM_TableToStatistics(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            cohort_stats::cohortStatistics(cohort_stats::statisticsRows(table()), options()));
    }
}

void BM_SortFourMeasures(benchmark::State& state) {
    const cohort_stats::StatisticsRows rows = cohort_stats::statisticsRows(table());
    std::vector<double> values(rows.rows().size());
    for (auto _ : state) {
        for (cohort_stats::Measure m : cohort_stats::kMeasures) {
            std::transform(rows.rows().begin(), rows.rows().end(), values.begin(),
                           [m](const cohort_stats::StatisticsRow& row) { return row.value(m); });
            std::sort(values.begin(), values.end());
            benchmark::DoNotOptimize(values.data());
        }
    }
}

// Two markers of the same 100 000 rows compared by DeLong's paired test, with a Kruskal–Wallis test of
// the four groups: the further figures a study asks for on every recomputation.
void BM_PairedTestAndGroups(benchmark::State& state) {
    const cohort_stats::StatisticsRows rows = cohort_stats::statisticsRows(table());
    std::vector<cohort_stats::PairedValue> paired;
    std::vector<std::vector<double>> groups(4);
    std::size_t i = 0;
    for (const cohort_stats::StatisticsRow& row : rows.rows()) {
        const double kappa = row.value(cohort_stats::Measure::KAPPA_INDEX);
        const double albumin = row.value(cohort_stats::Measure::ALB_Q);
        paired.push_back({kappa, albumin, i % 4 < 2});
        groups[i % 4].push_back(kappa);
        ++i;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(cohort_stats::pairedDelongTest(paired));
        benchmark::DoNotOptimize(cohort_stats::kruskalWallis(groups));
    }
}

// The stratified bootstrap of the Youden point: 2 000 replicates of 500 cases and 500 controls.
void BM_YoudenBootstrap(benchmark::State& state) {
    std::mt19937 random(5);
    std::normal_distribution<double> marker(0.0, 1.0);
    std::vector<double> cases(500), controls(500);
    for (double& v : cases) {
        v = marker(random) + 1.2;
    }
    for (double& v : controls) {
        v = marker(random);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(cohort_stats::bootstrapYouden(cases, controls, 1));
    }
}

} // namespace

BENCHMARK(BM_ReadRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Figures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableToStatistics)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortFourMeasures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairedTestAndGroups)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YoudenBootstrap)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
