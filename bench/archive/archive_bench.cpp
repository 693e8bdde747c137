// SPDX-License-Identifier: GPL-3.0-or-later
// The archive list on a file of 100 000 archive records with every field filled: opening the
// list (connection and first query, in record-number order), the query of one keystroke of a search,
// and sorting by name. The archive is written once into a temporary folder.
#include "bench/archive/bench_archive.h"
#include "csf_app/archive/archive_list.h"
#include "csf_app/archive/item_store.h"
#include "csf_app/archive/record_kind.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using bench_archive::writeBenchArchive;

constexpr int kArchiveSize = 100000;

// The benchmark archive in a folder of its own, removed when the program ends. The folder goes
// with the object, so nothing refers to it after it is gone.
struct BenchArchive {
    std::filesystem::path file;
    ~BenchArchive() { std::filesystem::remove_all(file.parent_path()); }
};

BenchArchive makeArchive() {
    char pattern[] = "/tmp/archive_bench_XXXXXX";
    const std::filesystem::path folder = mkdtemp(pattern);
    writeBenchArchive(folder / "ITEM.DB", kArchiveSize);
    return BenchArchive{folder / "ITEM.DB"};
}

const std::filesystem::path& archive() {
    static const BenchArchive made = makeArchive();
    return made.file;
}

void BM_OpenList(benchmark::State& state) {
    const auto& file = archive();
    std::size_t rows = 0;
    for (auto _ : state) {
        const csf::ArchiveList list(file);
        rows = list.rows({}).size();
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_OpenList)->Unit(benchmark::kMillisecond);

// Entering the archive view again: the whole list on the connection already open.
void BM_ListAgain(benchmark::State& state) {
    const csf::ArchiveList list(archive());
    for (auto _ : state)
        benchmark::DoNotOptimize(list.rows({}).size());
}
BENCHMARK(BM_ListAgain)->Unit(benchmark::kMillisecond);

// The query one keystroke runs: the search text as typed so far.
void BM_Search(benchmark::State& state, std::string text) {
    const csf::ArchiveList list(archive());
    std::size_t rows = 0;
    for (auto _ : state)
        rows = list.rows({text}).size();
    state.counters["rows"] = double(rows);
}
BENCHMARK_CAPTURE(BM_Search, m, std::string("m"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, mul, std::string("mul"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, schaf, std::string("schäf"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, patient_12345, std::string("patient 12345"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, number_1234, std::string("1234"))->Unit(benchmark::kMillisecond);

void BM_SortByName(benchmark::State& state) {
    const csf::ArchiveList list(archive());
    for (auto _ : state)
        benchmark::DoNotOptimize(list.rows({"", csf::ArchiveListColumn::Name}).size());
}
BENCHMARK(BM_SortByName)->Unit(benchmark::kMillisecond);

void BM_SortByAgeLimit(benchmark::State& state) {
    const csf::ArchiveList list(archive());
    for (auto _ : state)
        benchmark::DoNotOptimize(list.rows({"", csf::ArchiveListColumn::AboveAgeLimit}).size());
}
BENCHMARK(BM_SortByAgeLimit)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
