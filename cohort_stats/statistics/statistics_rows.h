// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of the cohort table that the statistics count, read once into a compact form: the active
// rows whose albumin quotient is above 0, each with its group and its four measures.
#pragma once

#include "cohort_stats/core/excel_mem_table.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace cohort_stats {

enum class Measure { ALB_Q, VEXA_Q, KAPPA_INDEX, VEXA_IF };
inline constexpr std::size_t kMeasureCount = 4;
inline constexpr std::array<Measure, kMeasureCount> kMeasures{Measure::ALB_Q, Measure::VEXA_Q,
                                                              Measure::KAPPA_INDEX, Measure::VEXA_IF};

// "ALB_Q", "VEXA_Q", "KAPPA_INDEX", "VEXA_IF"
std::string_view measureName(Measure measure);
// The measure of that name (exact spelling), or nothing.
std::optional<Measure> findMeasure(std::string_view name);

// The other spellings of a group kept for naming them.
inline constexpr std::size_t kSpellingsKept = 5;

// The group of a row without a "GROUP" text.
inline constexpr std::string_view kNoGroup = "(no group)";

struct StatisticsRow {
    std::size_t group;
    // NaN where the row has no such value: "VEXA (Q)" and the kappa index need a quotient above 0;
    // "VEXA IF" is its field, or 0 where the field is empty, "VEXA LOC" is filled and there is a CSF
    // value (no intrathecal synthesis), and no value otherwise (not known). The kappa index is formed
    // from the four concentrations where they are all above 0.001, else from the two quotients.
    std::array<double, kMeasureCount> values;
    double qLim; // "Q LIM" when above 0, else NaN
    // The kappa index as the factors it was formed from: (kappaOver[0] × kappaOver[1] × kappaOver[2])
    // over (kappaUnder[0] × kappaUnder[1]), so that it is compared with a cut-off in decimal.
    std::array<double, 3> kappaOver{};
    std::array<double, 2> kappaUnder{};
    double value(Measure m) const { return values[static_cast<std::size_t>(m)]; }
};

class StatisticsRows {
public:
    // Groups in the order of their first row, each in its first spelling.
    const std::vector<std::string>& groups() const { return groups_; }
    // Per group the other spellings that name it (letter case, blanks around it), in the order of
    // their first row, at most kSpellingsKept; the group is shown in its first spelling.
    const std::vector<std::vector<std::string>>& otherSpellings() const { return otherSpellings_; }
    // Every row of the table in each group, active or not.
    const std::vector<std::size_t>& groupRowCounts() const { return groupRowCounts_; }
    std::size_t tableRowCount() const { return tableRowCount_; }
    const std::vector<StatisticsRow>& rows() const { return rows_; }

    // The group called `name`: blanks of any kind around it and letter case (Unicode case folding) do
    // not matter; "" is kNoGroup.
    std::optional<std::size_t> findGroup(std::string_view name) const;

    friend StatisticsRows statisticsRows(const cohort::ExcelMemTable& table);

private:
    std::size_t groupOf(std::string_view text);

    std::vector<std::string> groups_;
    std::vector<std::size_t> groupRowCounts_;
    std::vector<std::vector<std::string>> otherSpellings_;
    std::unordered_map<std::string, std::size_t> groupIndex_; // by folded name
    std::size_t tableRowCount_ = 0;
    std::vector<StatisticsRow> rows_;
};

StatisticsRows statisticsRows(const cohort::ExcelMemTable& table);

} // namespace cohort_stats
