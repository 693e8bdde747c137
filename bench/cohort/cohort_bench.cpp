// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of the cohort workflow on a large workbook: import (read, recalculate, diagram text),
// XLSX export, and bare libxlsxwriter writing the same cells as the peer of the export.
//   cohort_bench generate FILE ROWS     writes a workbook with the template's headings (.xlsx or .xls)
//   cohort_bench import-once FILE       one import, for measuring peak memory
//   cohort_bench FILE [benchmark flags] the benchmarks on FILE
#include "cohort_stats/core/cohort_files.h"
#include "cohort_stats/core/diagram_refresh.h"
#include "cohort_stats/core/table_export.h"
#include "cohort_stats/core/workbook/workbook_writer.h"

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <filesystem>
#include <iostream>
#include <string>

namespace {

namespace fs = std::filesystem;

const char* const kHeadings[] = {"ID",        "GROUP",     "VEXA (CSF)", "VEXA (Ser)", "VEXA (Q)",
                                 "ALB (CSF)", "ALB (Ser)", "ALB (Q)",    "SYMBOLS"};

void generate(const fs::path& path, std::uint32_t rows) {
    const auto format = cohort::formatForExtension(path);
    if (!format) {
        throw std::runtime_error("generate needs a .xlsx or .xls name");
    }
    auto writer = cohort::createWorkbookWriter(path, *format);
    writer->addSheet("Cohort");
    for (std::uint16_t c = 0; c < 9; ++c) {
        writer->writeText(0, c, kHeadings[c]);
    }
    for (std::uint32_t r = 1; r <= rows; ++r) {
        const double vexaCsf = 0.1 + (r % 997) * 0.013;
        const double vexaSer = 5.0 + (r % 89) * 0.21;
        const double albCsf = 80.0 + (r % 613) * 0.7;
        const double albSer = 35.0 + (r % 31) * 0.5;
        writer->writeText(r, 0, "Sample " + std::to_string(r));
        writer->writeText(r, 1, r % 3 ? "MS" : "control");
        writer->writeNumber(r, 2, vexaCsf);
        writer->writeNumber(r, 3, vexaSer);
        writer->writeFormula(r, 4, "1000*C" + std::to_string(r + 1) + "/D" + std::to_string(r + 1),
                             1000 * vexaCsf / vexaSer);
        writer->writeNumber(r, 5, albCsf);
        writer->writeNumber(r, 6, albSer);
        writer->writeNumber(r, 7, albCsf / albSer);
        writer->writeNumber(r, 8, r % 8);
    }
    writer->save();
}

void importOnce(const fs::path& path) {
    cohort::ExcelMemTable table;
    cohort::loadExcelFile(path, table);
    const cohort::CohortDiagram diagram = cohort::buildCohortDiagram(table);
    std::cout << table.rowCount() << " rows imported, diagram of " << diagram.document.size() << " bytes\n";
}

void BM_Import(benchmark::State& state, fs::path path) {
    for (auto _ : state) {
        cohort::ExcelMemTable table;
        cohort::loadExcelFile(path, table);
        const cohort::CohortDiagram diagram = cohort::buildCohortDiagram(table);
        benchmark::DoNotOptimize(diagram.document.data());
        state.counters["rows"] = static_cast<double>(table.rowCount());
    }
}

void BM_ExportXlsx(benchmark::State& state, fs::path path) {
    cohort::ExcelMemTable table;
    cohort::loadExcelFile(path, table);
    const fs::path out = fs::temp_directory_path() / "cohort-bench-export.xlsx";
    for (auto _ : state) {
        cohort::exportWorkbook(table, out);
    }
    fs::remove(out);
}

// The same cells as DoExport writes, straight through libxlsxwriter: the floor of the export.
void BM_BareLibxlsxwriter(benchmark::State& state, fs::path path) {
    cohort::ExcelMemTable table;
    cohort::loadExcelFile(path, table);
    const std::string out = (fs::temp_directory_path() / "cohort-bench-bare.xlsx").string();
    for (auto _ : state) {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE; // as our writer
        lxw_workbook* workbook = workbook_new_opt(out.c_str(), &options);
        lxw_worksheet* sheet = workbook_add_worksheet(workbook, "VEXA");
        lxw_format* integer = workbook_add_format(workbook);
        format_set_num_format(integer, "0");
        lxw_format* real = workbook_add_format(workbook);
        format_set_num_format(real, "0.000000");
        for (std::size_t f = 0; f < cohort::kFieldCount; ++f) {
            worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(f),
                                   std::string(cohort::fieldDefs()[f].name).c_str(), nullptr);
        }
        for (std::size_t r = 0; r < table.rowCount(); ++r) {
            const cohort::CohortRow& row = table.row(r);
            const auto sheetRow = static_cast<lxw_row_t>(r + 1);
            for (std::size_t f = 0; f < cohort::kFieldCount; ++f) {
                const cohort::FieldDef& def = cohort::fieldDefs()[f];
                const auto col = static_cast<lxw_col_t>(f);
                switch (def.type) {
                case cohort::FieldType::Text:
                case cohort::FieldType::AutoInc:
                    if (const std::string text = row.text(f); !text.empty()) {
                        worksheet_write_string(sheet, sheetRow, col, text.c_str(), nullptr);
                    }
                    break;
                case cohort::FieldType::Boolean:
                    worksheet_write_boolean(sheet, sheetRow, col, row.boolean(def.name), nullptr);
                    break;
                case cohort::FieldType::Real:
                    worksheet_write_number(sheet, sheetRow, col, row.real(def.name), real);
                    break;
                default:
                    worksheet_write_number(sheet, sheetRow, col, static_cast<double>(row.integer(def.name)),
                                           integer);
                }
            }
        }
        if (workbook_close(workbook) != LXW_NO_ERROR) {
            state.SkipWithError("libxlsxwriter failed");
        }
    }
    fs::remove(out);
}

} // namespace

int main(int argc, char** argv) {
    try {
        if (argc == 4 && std::string(argv[1]) == "generate") {
            generate(argv[2], static_cast<std::uint32_t>(std::stoul(argv[3])));
            return 0;
        }
        if (argc == 3 && std::string(argv[1]) == "import-once") {
            importOnce(argv[2]);
            return 0;
        }
    } catch (const std::exception& e) {
        std::cerr << "cohort_bench: " << e.what() << '\n';
        return 1;
    }
    if (argc < 2 || argv[1][0] == '-') {
        std::cerr << "usage: cohort_bench generate FILE ROWS | import-once FILE | FILE [benchmark flags]\n";
        return 2;
    }
    const fs::path file = argv[1];
    benchmark::RegisterBenchmark("Import", BM_Import, file)->Unit(benchmark::kMillisecond)->Iterations(3);
    if (cohort::formatForExtension(file) == cohort::WorkbookFormat::Xlsx) {
        benchmark::RegisterBenchmark("ExportXlsx", BM_ExportXlsx, file)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark("BareLibxlsxwriter", BM_BareLibxlsxwriter, file)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    argv[1] = argv[0];
    --argc;
    ++argv;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
