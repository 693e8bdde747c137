// SPDX-License-Identifier: GPL-3.0-or-later
// The legend of the diagram: the symbol of each group, when all drawn rows of every group share one.
#pragma once

#include "cohort_stats/core/excel_mem_table.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cohort_stats {

struct GroupSymbol {
    std::string group; // as statisticsRows() names it: first spelling, kNoGroup for an empty text
    std::int64_t symbol;
};

// For the active rows with "ALB (Q)" above 0, the groups in the order of their first row with the
// "SYMBOLS" of their rows; nothing when no row counts or a group's rows show different symbols.
std::optional<std::vector<GroupSymbol>> groupSymbols(const cohort::ExcelMemTable& table);

} // namespace cohort_stats
