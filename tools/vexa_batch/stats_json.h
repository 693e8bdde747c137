// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics of a cohort as the JSON document that vexa-batch --stats writes: numbers at full
// precision, null for a figure that does not exist (a median of no values, an infinite threshold).
#pragma once

#include "cohort_stats/statistics/cohort_statistics.h"

#include <nlohmann/json.hpp>

namespace vexa_batch {

nlohmann::ordered_json statisticsJson(const cohort_stats::CohortStatistics& statistics);

} // namespace vexa_batch
