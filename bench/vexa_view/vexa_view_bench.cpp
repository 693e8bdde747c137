// SPDX-License-Identifier: GPL-3.0-or-later
// The diagram of 100 000 active samples at 1000 x 1200: librsvg's render of the document, the painted
// picture after one change, Save Graphic as PNG, and switching every row off or on.
// "--rows=N" draws N samples instead (the suite runs it once with a few, to see that it works).
#include "cohort_stats/core/diagram_refresh.h"
#include "cohort_stats/graphic/cohort_graphic.h"
#include "cohort_stats/graphic/sorelgram_painter.h"
#include "cohort_stats/graphic/visible_outlines.h"
#include "svg_render/svg_render.h"

#include <QDir>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <string_view>
#include <vector>

namespace {

int cohortSize = 100000;
const QSize Picture(cohort::kGraphicWidth, cohort::kGraphicHeight);

// Rows spread over the plot area, every symbol kind, sizes 200 to 400.
cohort::ExcelMemTable& table() {
    static cohort::ExcelMemTable rows = [] {
        cohort::ExcelMemTable t;
        for (int i = 0; i < cohortSize; ++i) {
            cohort::CohortRow row;
            row.setText("ID", std::to_string(i));
            row.setBoolean("active", true);
            row.setReal("ALB (Q)", 1.5 + (i % 997) * 0.14);
            row.setReal("VEXA (Q)", 2.5 + (i % 1009) * 1.9);
            row.setInteger("SYMBOLS", i % 8);
            row.setInteger("SYMBOLSIZE", 200 + (i % 3) * 100);
            t.post(row);
        }
        return t;
    }();
    return rows;
}

const cohort::CohortDiagram& diagram() {
    static const cohort::CohortDiagram d = cohort::buildCohortDiagram(table());
    return d;
}

void setAllActive(bool active) {
    const std::size_t activeField = cohort::fieldIndex("active");
    for (std::size_t i = 0; i < table().rowCount(); ++i) {
        table().row(i).setBoolean(activeField, active);
    }
}

QString pngPath() {
    return QDir::temp().filePath(QStringLiteral("vexa_view_bench.png"));
}

void BM_Rsvg_Render(benchmark::State& state) {
    const std::string document =
        cohort::withVisibleOutlines(diagram().document, Picture.width(), Picture.height());
    for (auto _ : state) {
        benchmark::DoNotOptimize(svgr::renderSvg(document, Picture.width(), Picture.height()).pixels.data());
    }
    state.counters["symbols"] = double(diagram().symbols.size());
}

// The view after a change: the symbols painted over the kept background.
void BM_Painted_Redraw(benchmark::State& state) {
    cohort::SorelgramCanvas canvas;
    const QTransform transform = cohort::pageTransform(QSizeF(Picture));
    canvas.draw(Picture, transform, {});
    for (auto _ : state) {
        benchmark::DoNotOptimize(canvas.draw(Picture, transform, diagram().symbols).constBits());
    }
}

// "Graphic refresh": every row read again, no document built, redrawn.
void BM_Refresh_And_Redraw(benchmark::State& state) {
    cohort::SorelgramCanvas canvas;
    const QTransform transform = cohort::pageTransform(QSizeF(Picture));
    canvas.draw(Picture, transform, {});
    cohort::DiagramRows rows;
    for (auto _ : state) {
        rows.readAll(table());
        benchmark::DoNotOptimize(canvas.draw(Picture, transform, rows.symbols()).constBits());
    }
}

// One row switched off or on again: that row read again, redrawn.
void BM_Toggle_One_And_Redraw(benchmark::State& state) {
    cohort::SorelgramCanvas canvas;
    const QTransform transform = cohort::pageTransform(QSizeF(Picture));
    canvas.draw(Picture, transform, {});
    cohort::DiagramRows rows;
    rows.readAll(table());
    const std::size_t activeField = cohort::fieldIndex("active");
    const std::size_t changed[] = {static_cast<std::size_t>(cohortSize / 2)};
    for (auto _ : state) {
        cohort::CohortRow& row = table().row(changed[0]);
        row.setBoolean(activeField, !row.boolean(activeField));
        rows.readRows(table(), changed);
        benchmark::DoNotOptimize(canvas.draw(Picture, transform, rows.symbols()).constBits());
    }
    table().row(changed[0]).setBoolean(activeField, true);
}

// Every row switched off, or on again, those rows read again and redrawn.
void BM_Toggle_All_And_Redraw(benchmark::State& state) {
    cohort::SorelgramCanvas canvas;
    const QTransform transform = cohort::pageTransform(QSizeF(Picture));
    canvas.draw(Picture, transform, {});
    cohort::DiagramRows rows;
    rows.readAll(table());
    std::vector<std::size_t> all(table().rowCount());
    std::iota(all.begin(), all.end(), std::size_t{0});
    bool active = true;
    for (auto _ : state) {
        active = !active;
        setAllActive(active);
        rows.readRows(table(), all);
        benchmark::DoNotOptimize(canvas.draw(Picture, transform, rows.symbols()).constBits());
    }
    setAllActive(true);
}

void BM_Save_Png_Painted(benchmark::State& state) {
    for (auto _ : state) {
        cohort::saveDiagram(diagram().document, diagram().symbols, pngPath());
    }
    QFile::remove(pngPath());
}

void BM_Save_Png_Rsvg(benchmark::State& state) {
    for (auto _ : state) {
        cohort::saveGraphic(cohort::renderGraphic(diagram().document), pngPath());
    }
    QFile::remove(pngPath());
}

BENCHMARK(BM_Rsvg_Render)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Painted_Redraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Refresh_And_Redraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Toggle_One_And_Redraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Toggle_All_And_Redraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save_Png_Painted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save_Png_Rsvg)->Unit(benchmark::kMillisecond)->Iterations(2);

// Takes "--rows=N" out of the arguments; Google Benchmark refuses flags it does not know.
void takeRowsOption(int& argc, char** argv) {
    constexpr std::string_view kOption = "--rows=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with(kOption)) {
            cohortSize = std::max(1, std::atoi(argv[i] + kOption.size()));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
}

} // namespace

int main(int argc, char** argv) {
    takeRowsOption(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv); // fonts and image writers
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
