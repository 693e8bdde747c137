// SPDX-License-Identifier: GPL-3.0-or-later
// The archive's store on both engines with 100 000 archive records: ITEM.DB on SQLite and a
// PostgreSQL server over its Unix socket (a private cluster, started as the tests start it, but
// waiting for the disk at every commit as ITEM.DB does).
// Measured: saving one changed record (one transaction), reading the keys of every record (what
// the window reads at the start) and reading one record (what it reads to show one). Goal: a save
// under 50 ms and the keys under 300 ms on both.
// "--records=N" fills the archives with N records instead (the suite runs it with a few).
#include "bench/archive/bench_archive.h"
#include "csf_app/archive/item_store.h"
#include "csf_app/archive/pg_item_store.h"
#include "tests/support/private_postgres.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace {

int records = 100000;

struct Archives {
    std::filesystem::path folder;
    std::unique_ptr<csf::test::PrivatePostgres> server;
    std::unique_ptr<csf::ItemStore> sqlite;
    std::unique_ptr<csf::PgItemStore> postgres;

    Archives() {
        char pattern[] = "/tmp/archive_engines_bench_XXXXXX";
        folder = mkdtemp(pattern);
        bench_archive::writeBenchArchive(folder / "ITEM.DB", records);
        sqlite = std::make_unique<csf::ItemStore>(folder / "ITEM.DB");
        server =
            std::make_unique<csf::test::PrivatePostgres>(true); // commits wait for the disk, as in ITEM.DB
        postgres = std::make_unique<csf::PgItemStore>(server->newDatabase());
        postgres->writeAll(sqlite->load().records, records + 1);
    }
    ~Archives() {
        sqlite.reset();
        postgres.reset();
        server.reset();
        std::filesystem::remove_all(folder);
    }
};

Archives& archives() {
    static Archives made;
    return made;
}

csf::ArchiveStore& store(const benchmark::State& state) {
    Archives& a = archives();
    return state.range(0) == 0 ? static_cast<csf::ArchiveStore&>(*a.sqlite) : *a.postgres;
}

void engineNames(benchmark::internal::Benchmark* b) {
    b->ArgName("postgres")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
}

void BM_SaveOneRecord(benchmark::State& state) {
    csf::ArchiveStore& s = store(state);
    csf::Record r = s.fetch(records / 2);
    double albumin = 200;
    for (auto _ : state) {
        r.setDouble("ALB_C", ++albumin);
        s.recordPosted(r);
    }
}
BENCHMARK(BM_SaveOneRecord)->Apply(engineNames);

void BM_KeysOfEveryRecord(benchmark::State& state) {
    csf::ArchiveStore& s = store(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(s.keys().keys.size());
    state.counters["records"] = records;
}
BENCHMARK(BM_KeysOfEveryRecord)->Apply(engineNames);

void BM_FetchOneRecord(benchmark::State& state) {
    csf::ArchiveStore& s = store(state);
    std::int32_t id = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(s.fetch(1 + (id++ * 7919) % records));
}
BENCHMARK(BM_FetchOneRecord)->Apply(engineNames);

// Takes "--records=N" out of the arguments; Google Benchmark refuses flags it does not know.
void takeRecordsOption(int& argc, char** argv) {
    constexpr std::string_view kOption = "--records=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with(kOption))
            records = std::max(10, std::atoi(argv[i] + kOption.size()));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
}

} // namespace

int main(int argc, char** argv) {
    takeRecordsOption(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
