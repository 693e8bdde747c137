// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/statistics/statistics_rows.h"

#include "cohort_stats/core/field_schema.h"
#include "cohort_stats/core/group_names.h"

#include <algorithm>

#include <limits>

namespace cohort_stats {
namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
constexpr std::array<std::string_view, kMeasureCount> kMeasureNames{"ALB_Q", "VEXA_Q", "KAPPA_INDEX",
                                                                    "VEXA_IF"};

// The label a group is shown with: its text without blanks around it, or kNoGroup.
std::string shownName(std::string_view text) {
    std::string name = cohort::trimUnicodeBlanks(text);
    return name.empty() ? std::string(kNoGroup) : name;
}

std::string foldedName(std::string_view text) {
    return cohort::groupKey(shownName(text));
}

StatisticsRow statisticsRow(const cohort::CohortRow& row, std::size_t group) {
    namespace f = cohort::fields;
    const double albQ = row.real(f::ALB_Q);
    const double vexaQ = row.real(f::VEXA_Q) > 0 ? row.real(f::VEXA_Q) : kNone;
    // The recalculation stores the fraction only above 0 and the amount whenever it computed both: an
    // amount without a fraction is a sample at or below the limit curve, a fraction of 0.
    const double vexaIf = !row.isEmpty(f::VEXA_IF)   ? row.real(f::VEXA_IF)
                          : row.isEmpty(f::VEXA_LOC) ? kNone
                                                     : 0.0;
    const double qLim = row.real(f::Q_LIM) > 0 ? row.real(f::Q_LIM) : kNone;
    return {group, {albQ, vexaQ, vexaQ / albQ, vexaIf}, qLim};
}

} // namespace

std::string_view measureName(Measure measure) {
    return kMeasureNames[static_cast<std::size_t>(measure)];
}

std::optional<Measure> findMeasure(std::string_view name) {
    for (Measure m : kMeasures) {
        if (measureName(m) == name) {
            return m;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> StatisticsRows::findGroup(std::string_view name) const {
    const auto found = groupIndex_.find(foldedName(name));
    if (found == groupIndex_.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::size_t StatisticsRows::groupOf(std::string_view text) {
    const auto [entry, added] = groupIndex_.try_emplace(foldedName(text), groups_.size());
    std::string shown = shownName(text);
    if (added) {
        groups_.push_back(shown);
        groupRowCounts_.push_back(0);
        otherSpellings_.emplace_back();
    } else if (shown != groups_[entry->second]) {
        std::vector<std::string>& others = otherSpellings_[entry->second];
        if (others.size() < kSpellingsKept &&
            std::find(others.begin(), others.end(), shown) == others.end()) {
            others.push_back(std::move(shown));
        }
    }
    ++groupRowCounts_[entry->second];
    return entry->second;
}

StatisticsRows statisticsRows(const cohort::ExcelMemTable& table) {
    StatisticsRows result;
    result.tableRowCount_ = table.rowCount();
    result.rows_.reserve(table.rowCount());
    for (const cohort::CohortRow& row : table.rows()) {
        const std::size_t group = result.groupOf(row.text(cohort::fields::GROUP));
        if (row.boolean(cohort::fields::active) && row.real(cohort::fields::ALB_Q) > 0) {
            result.rows_.push_back(statisticsRow(row, group));
        }
    }
    return result;
}

} // namespace cohort_stats
