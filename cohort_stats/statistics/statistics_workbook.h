// SPDX-License-Identifier: GPL-3.0-or-later
// "Save Statistics…": the per-group table, the accuracy figures and the ROC points, one below the other,
// as the worksheet "Statistics" of an XLSX workbook.
#pragma once

#include "cohort_stats/statistics/cohort_statistics.h"

#include <filesystem>

namespace cohort_stats {

// Writes the file completely or not at all; throws cohort::WorkbookError naming it on failure.
void writeStatisticsWorkbook(const CohortStatistics& statistics, const std::filesystem::path& path);

} // namespace cohort_stats
