// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/cohort_files.h"

#include "cohort_stats/core/text_rules.h"
#include "cohort_stats/core/workbook/allocation_guard.h"
#include "cohort_stats/core/workbook/temporary_output.h"
#include "cohort_stats/core/workbook/workbook_writer.h"
#include "resources/vexa/vexa_resources.h"

#include <cstdlib>
#include <system_error>

namespace cohort {

namespace {

// Writes every filled cell of `workbook` through `writer`, sheet by sheet.
void copyCells(const Workbook& workbook, WorkbookWriter& writer) {
    for (std::size_t sheet = 0; sheet < workbook.sheetCount(); ++sheet) {
        writer.addSheet(workbook.sheetNames()[sheet]);
        auto rows = workbook.rows(sheet);
        Row row;
        while (rows->next(row)) {
            for (std::size_t col = 0; col < row.size(); ++col) {
                const Cell& cell = row.at(col);
                const auto r = static_cast<std::uint32_t>(row.index);
                const auto c = static_cast<std::uint16_t>(col);
                if (cell.kind == CellKind::Number) {
                    writer.writeNumber(r, c, parsePointNumber(cell.text).value_or(0.0));
                } else if (cell.kind == CellKind::Boolean) {
                    writer.writeBoolean(r, c, cell.text == "TRUE");
                } else if (!cell.empty()) {
                    writer.writeText(r, c, cell.text);
                }
            }
        }
    }
}

void writeExamples(const std::filesystem::path& folder) {
    TemporaryOutput xlsx(folder / "Example.xlsx");
    xlsx.write(templateWorkbook());
    auto xls = createWorkbookWriter(folder / "Example.xls", WorkbookFormat::Xls);
    copyCells(*openWorkbook(templateWorkbook(), "Vorlage"), *xls);
    xls->save();
    xlsx.commit();
}

} // namespace

std::string_view templateWorkbook() {
    return vexaResources().get("Vorlage");
}

std::vector<SheetImportResult> loadTemplate(ExcelMemTable& table) {
    return importWorkbook(*openWorkbook(templateWorkbook(), "Vorlage"), table);
}

std::vector<SheetImportResult> loadExcelFile(const std::filesystem::path& path, ExcelMemTable& table,
                                             const ImportControl& control) {
    // Rows appended to the table take memory too; running out there names the file like the readers do.
    return namingFileOnAllocationFailure(path.string(),
                                         [&] { return importWorkbook(*openWorkbook(path), table, control); });
}

std::filesystem::path userDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
        return std::filesystem::path(xdg) / "VEXA";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : ".") / ".local" / "share" / "VEXA";
}

std::filesystem::path writeExampleFiles(const std::filesystem::path& programFolder,
                                        const std::filesystem::path& fallbackFolder) {
    try {
        writeExamples(programFolder);
        return programFolder;
    } catch (const WorkbookError&) {
        std::error_code ignored;
        std::filesystem::create_directories(fallbackFolder, ignored);
        writeExamples(fallbackFolder);
        return fallbackFolder;
    }
}

} // namespace cohort
