// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/statistics/statistics_workbook.h"

#include "cohort_stats/core/workbook/workbook_writer.h"
#include "cohort_stats/statistics/statistics_table.h"

namespace cohort_stats {
namespace {

// Writes `table` with its headings from row `first` on; answers the row after it.
std::uint32_t writeTable(cohort::WorkbookWriter& writer, const FigureTable& table, std::uint32_t first) {
    std::uint16_t col = 0;
    for (const std::string& heading : table.headings) {
        writer.writeText(first, col++, heading);
    }
    std::uint32_t row = first + 1;
    for (const auto& cells : table.rows) {
        col = 0;
        for (const FigureCell& cell : cells) {
            if (cell.isNumber()) {
                writer.writeNumber(row, col, cell.number);
            } else if (!cell.text.empty()) {
                writer.writeText(row, col, cell.text);
            }
            ++col;
        }
        ++row;
    }
    return row;
}

} // namespace

void writeStatisticsWorkbook(const CohortStatistics& statistics, const std::filesystem::path& path) {
    const auto writer = cohort::createWorkbookWriter(path, cohort::WorkbookFormat::Xlsx);
    writer->addSheet("Statistics");
    std::uint32_t row = writeTable(*writer, groupTable(statistics), 0);
    row = writeTable(*writer, accuracyTable(statistics), row + 1);
    if (statistics.accuracy) {
        writeTable(*writer, rocTable(*statistics.accuracy), row + 1);
    }
    writer->save();
}

} // namespace cohort_stats
