// SPDX-License-Identifier: GPL-3.0-or-later
// Building the printable report of example case 5 (PDF in memory, and the pages drawn at 300 dpi
// for printing), beside rendering its Ig(X) diagram alone with librsvg at 500 x 1400 pixels.
#include "csf_app/archive/example_cases.h"
#include "csf_app/calc/record_derivation.h"
#include "csf_app/report/report_diagrams.h"
#include "csf_app/report/report_pdf.h"
#include "svg_render/svg_render.h"

#include <benchmark/benchmark.h>

namespace {

const csf::RecordDerivation& case5() {
    static const csf::RecordDerivation derivation = [] {
        csf::Record r;
        csf::copyExample(csf::exampleTable()[4], r);
        r.setInteger("CSF_ITEM_ID", 5);
        return csf::deriveRecord(r);
    }();
    return derivation;
}

const report::ReportInput kInput{
    case5(), {"Neurochemistry Laboratory", "Hospital Road 1\n12345 Town", ""}, "2026-03-01"};

void BM_Report_Pdf_Case5(benchmark::State& state) {
    std::size_t size = 0;
    for (auto _ : state) {
        const std::string pdf = report::reportPdf(kInput);
        size = pdf.size();
        benchmark::DoNotOptimize(pdf.data());
    }
    state.counters["bytes"] = double(size);
}

// The print job on US Letter: the same pages scaled to the paper.
void BM_Report_Letter_Case5(benchmark::State& state) {
    const report::PaperLayout letter{.width = 612, .height = 792};
    for (auto _ : state)
        benchmark::DoNotOptimize(report::reportPdf(kInput, letter).data());
}

void BM_Igx_Render_Peer(benchmark::State& state) {
    const std::string igx = report::reportDiagrams(case5()).igx;
    for (auto _ : state)
        benchmark::DoNotOptimize(svgr::renderSvg(igx, 500, 1400).pixels.data());
}

} // namespace

BENCHMARK(BM_Report_Pdf_Case5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Report_Letter_Case5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Igx_Render_Peer)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
