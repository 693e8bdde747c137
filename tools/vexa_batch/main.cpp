// SPDX-License-Identifier: GPL-3.0-or-later
// vexa-batch: the cohort workflow without a window. Imports workbooks into one cohort table,
// recalculating every row, then writes the table (XLSX or XLS), the diagram as SVG and as a raster
// picture, as the program's "Save to Excel" and "Save Graphic" do.
#include "cohort_stats/core/cohort_files.h"
#include "cohort_stats/core/diagram_refresh.h"
#include "cohort_stats/core/import_report.h"
#include "cohort_stats/core/table_export.h"
#include "cohort_stats/core/workbook/temporary_output.h"
#include "cohort_stats/graphic/cohort_graphic.h"
#include "console_text/console_text.h"
#include "packaging/program_info/version_option.h"
#include "safe_file/safe_file.h"
#include "tools/vexa_batch/stats_option.h"
#include "tools/vexa_batch/vexa_batch_options.h"

#include <QGuiApplication>
#include <QString>

#include <clocale>
#include <csignal>
#include <exception>
#include <iostream>

namespace {

void printSheets(const std::string& file, const std::vector<cohort::SheetImportResult>& sheets) {
    for (const auto& sheet : sheets) {
        console_text::writeLine(std::cout, cohort::sheetSummary(file, sheet));
    }
}

// Imports every input; answers false when one of them cannot be read.
bool importAll(const std::vector<std::string>& inputs, cohort::ExcelMemTable& table) {
    bool ok = true;
    for (const std::string& input : inputs) {
        try {
            printSheets(input, cohort::loadExcelFile(input, table));
        } catch (const std::exception& e) {
            console_text::writeLine(std::cerr, std::string("vexa-batch: ") + e.what());
            ok = false;
        }
    }
    return ok;
}

// A picture is painted by Qt: its image writer's format plugins and the fonts of the labels need a
// GUI application, which only this output starts (offscreen, as no display is needed).
void savePicture(const cohort::CohortDiagram& diagram, const std::string& path, char* programName) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char* argv[] = {programName, nullptr};
    const QGuiApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C"); // the application took the user's locale; files keep the point
    cohort::saveDiagram(diagram.document, diagram.symbols, QString::fromStdString(path));
}

// Writes the outputs asked for; answers false when one cannot be written.
bool writeOutputs(const vexa_batch::Options& options, cohort::ExcelMemTable& table, char* programName) {
    bool ok = true;
    const auto attempt = [&](const std::string& path, auto&& write) {
        try {
            write();
        } catch (const std::exception& e) {
            console_text::writeLine(std::cerr, "vexa-batch: " + path + ": " + e.what());
            ok = false;
        }
    };
    if (!options.exportFile.empty()) {
        attempt(options.exportFile, [&] {
            if (const std::string note = cohort::exportWorkbook(table, options.exportFile); !note.empty()) {
                console_text::writeLine(std::cout, options.exportFile + ": " + note);
            }
        });
    }
    if (options.svgFile.empty() && options.graphicFile.empty()) {
        return ok;
    }
    const cohort::CohortDiagram diagram = cohort::buildCohortDiagram(table);
    for (const std::string& message : diagram.messages) {
        console_text::writeLine(std::cout, message);
    }
    if (!options.svgFile.empty()) {
        attempt(options.svgFile, [&] {
            cohort::TemporaryOutput svg(options.svgFile);
            svg.write(diagram.document);
            svg.commit();
        });
    }
    if (!options.graphicFile.empty()) {
        attempt(options.graphicFile, [&] { savePicture(diagram, options.graphicFile, programName); });
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (program_info::printVersionWhenAsked(argc, argv, "vexa-batch")) {
        return 0;
    }
    std::signal(SIGXFSZ, SIG_IGN);           // past a file-size limit a write fails (EFBIG) and is reported
    safe_file::removeTemporariesOnSignals(); // an interrupted export leaves no temporary file
    vexa_batch::Options options;
    cohort_stats::StatisticsOptions stats;
    try {
        stats = vexa_batch::parseOptionsWithStats(argc, argv, options);
    } catch (const vexa_batch::UsageError& e) {
        console_text::writeLine(std::cerr, std::string("vexa-batch: ") + e.what());
        std::cerr << "Try 'vexa-batch --help'.\n";
        return 2;
    }
    if (options.help) {
        std::cout << vexa_batch::usageText() << vexa_batch::statsUsageText();
        return 0;
    }
    cohort::ExcelMemTable table;
    if (!importAll(options.inputs, table)) {
        std::cerr << "vexa-batch: nothing written, since a workbook could not be read\n";
        return 1;
    }
    const int statsStatus = vexa_batch::writeStatistics(options, stats, table);
    if (statsStatus == 2) {
        return 2;
    }
    return writeOutputs(options, table, argv[0]) && statsStatus == 0 ? 0 : 1;
}
