// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/statistics/group_symbols.h"

#include "cohort_stats/statistics/statistics_rows.h"

namespace cohort_stats {

std::optional<std::vector<GroupSymbol>> groupSymbols(const cohort::ExcelMemTable& table) {
    const StatisticsRows rows = statisticsRows(table);
    std::vector<std::optional<std::int64_t>> symbols(rows.groups().size());
    std::size_t used = 0;
    for (const cohort::CohortRow& row : table.rows()) {
        if (!row.boolean(cohort::fields::active) || row.real(cohort::fields::ALB_Q) <= 0) {
            continue;
        }
        auto& symbol = symbols[*rows.findGroup(row.text(cohort::fields::GROUP))];
        const std::int64_t kind = row.integer(cohort::fields::SYMBOLS);
        if (symbol && *symbol != kind) {
            return std::nullopt;
        }
        symbol = kind;
        ++used;
    }
    if (used == 0) {
        return std::nullopt;
    }
    std::vector<GroupSymbol> legend;
    for (std::size_t g = 0; g < symbols.size(); ++g) {
        if (symbols[g]) {
            legend.push_back({rows.groups()[g], *symbols[g]});
        }
    }
    return legend;
}

} // namespace cohort_stats
