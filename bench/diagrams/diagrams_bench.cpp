// SPDX-License-Identifier: GPL-3.0-or-later
// Building the Ig(X) document and the VEXA Sorelgram of a large cohort, each beside rendering the
// same document with librsvg at 500 x 1400 pixels.
#include "csf_app/diagrams/igx_document.h"
#include "svg_render/svg_render.h"
#include "vexa_diagram/vexa_samples.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int Width = 500;
constexpr int Height = 1400;
constexpr int kCohortSize = 100000;

const csf::IgxBoxes Example = {"5,0", "10,0", "2,0", "1,0", "45"};

// Samples spread over the plot area, every symbol kind, sizes 200 to 400.
const std::vector<vexa::Sample>& cohort() {
    static const std::vector<vexa::Sample> samples = [] {
        std::vector<vexa::Sample> s;
        s.reserve(kCohortSize);
        for (int i = 0; i < kCohortSize; ++i)
            s.push_back({std::to_string(i), 1.5 + (i % 997) * 0.14, 2.5 + (i % 1009) * 1.9, i % 8,
                         200 + (i % 3) * 100, true});
        return s;
    }();
    return samples;
}

void BM_Igx_Build(benchmark::State& state) {
    std::size_t size = 0;
    for (auto _ : state) {
        const csf::IgxDocument doc = csf::igxDiagramDocument(Example, ',');
        size = doc.text.size();
        benchmark::DoNotOptimize(doc.text.data());
    }
    state.counters["chars"] = double(size);
}

void BM_Igx_Render(benchmark::State& state) {
    const std::string text = csf::igxDiagramDocument(Example, ',').text;
    for (auto _ : state)
        benchmark::DoNotOptimize(svgr::renderSvg(text, Width, Height).pixels.data());
}

void BM_Vexa_Build(benchmark::State& state) {
    std::size_t size = 0;
    for (auto _ : state) {
        const vexa::Sorelgram s = vexa::buildSorelgram(cohort());
        size = s.document.size();
        benchmark::DoNotOptimize(s.document.data());
    }
    state.counters["chars"] = double(size);
    state.counters["samples"] = kCohortSize;
}

void BM_Vexa_Render(benchmark::State& state) {
    const std::string text = vexa::buildSorelgram(cohort()).document;
    for (auto _ : state)
        benchmark::DoNotOptimize(svgr::renderSvg(text, Width, Height).pixels.data());
}

} // namespace

BENCHMARK(BM_Igx_Build)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Igx_Render)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Vexa_Build)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Vexa_Render)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
