// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics of vexa-batch: the options --positive, --negative, --marker and --kappa-cutoff beside
// --stats FILE.json, and the JSON file of per-group figures and diagnostic accuracy.
#pragma once

#include "cohort_stats/core/excel_mem_table.h"
#include "cohort_stats/statistics/cohort_statistics.h"
#include "tools/vexa_batch/vexa_batch_options.h"

#include <string>

namespace vexa_batch {

// Reads the whole command line: the statistics options (up to "--") into the returned settings, the
// rest through parseOptions into `options`. Throws UsageError for a missing or bad value, an option
// given twice, or group lists, marker or cut-off without --stats.
cohort_stats::StatisticsOptions parseOptionsWithStats(int argc, const char* const* argv, Options& options);

std::string statsUsageText();

// Computes the statistics of `table` and writes them to options.statsFile (nothing when it is empty).
// Returns the exit status: 0 written or not asked for, 1 the file cannot be written, 2 a group named
// that the table does not hold or a group named on both sides (message on standard error, nothing
// written).
int writeStatistics(const Options& options, const cohort_stats::StatisticsOptions& stats,
                    const cohort::ExcelMemTable& table);

} // namespace vexa_batch
