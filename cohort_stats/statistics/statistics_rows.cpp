// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/statistics/statistics_rows.h"

#include "cohort_stats/core/field_schema.h"
#include "cohort_stats/core/group_names.h"
#include "cohort_stats/core/row_recalc.h"

#include <algorithm>
#include <cmath>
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

// Concentrations count only above this, as in the row's recalculation.
constexpr double kLeastConcentration = 0.001;

// The kappa index QVEXA / QAlb as its factors: from the four concentrations where they are present,
// so that it is not formed from quotients cut to one decimal (up to some per cent off near a
// cut-off); else from the row's quotients.
void setKappaIndex(const cohort::CohortRow& row, StatisticsRow& out) {
    namespace f = cohort::fields;
    const double vc = row.real(f::VEXA_CSF), vs = row.real(f::VEXA_Ser);
    const double ac = row.real(f::ALB_CSF), as = row.real(f::ALB_Ser);
    const double vexaQ = out.value(Measure::VEXA_Q), albQ = out.value(Measure::ALB_Q);
    const bool concentrations = vc > kLeastConcentration && vs > kLeastConcentration &&
                                ac > kLeastConcentration && as > kLeastConcentration && !std::isnan(vexaQ);
    if (concentrations) {
        out.kappaOver = {1000, vc, as};
        out.kappaUnder = {vs, ac};
    } else {
        out.kappaOver = {vexaQ, 1, 1};
        out.kappaUnder = {albQ, 1};
    }
    out.values[static_cast<std::size_t>(Measure::KAPPA_INDEX)] =
        out.kappaOver[0] * out.kappaOver[1] * out.kappaOver[2] / (out.kappaUnder[0] * out.kappaUnder[1]);
}

StatisticsRow statisticsRow(const cohort::CohortRow& row, std::size_t group) {
    namespace f = cohort::fields;
    const double albQ = row.real(f::ALB_Q);
    const double vexaQ = row.real(f::VEXA_Q) > 0 ? row.real(f::VEXA_Q) : kNone;
    const double vexaIf = cohort::intrathecalFraction(row, f::VEXA_IF, f::VEXA_LOC).value_or(kNone);
    const double qLim = row.real(f::Q_LIM) > 0 ? row.real(f::Q_LIM) : kNone;
    StatisticsRow out{group, {albQ, vexaQ, kNone, vexaIf}, qLim};
    setKappaIndex(row, out);
    return out;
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
