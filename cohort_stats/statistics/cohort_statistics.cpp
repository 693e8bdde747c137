// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/statistics/cohort_statistics.h"

#include "cohort_stats/statistics/decimal_ratio.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cohort_stats {
namespace {

struct GroupValue {
    double value;
    std::size_t group;
};

// The rows' values of one measure, ascending, each with its group: sorted once, then split by group.
std::vector<GroupValue> sortedValues(const std::vector<StatisticsRow>& rows, Measure measure) {
    std::vector<GroupValue> values;
    values.reserve(rows.size());
    for (const StatisticsRow& row : rows) {
        if (!std::isnan(row.value(measure))) {
            values.push_back({row.value(measure), row.group});
        }
    }
    std::sort(values.begin(), values.end(),
              [](const GroupValue& a, const GroupValue& b) { return a.value < b.value; });
    return values;
}

// Summaries of one measure for each group and, in the last entry, for all rows.
void addSummaries(const std::vector<GroupValue>& sorted, Measure measure,
                  std::vector<GroupFigures>& figures) {
    std::vector<std::size_t> counts(figures.size());
    for (const GroupValue& v : sorted) {
        ++counts[v.group];
    }
    std::vector<std::vector<double>> perGroup(figures.size());
    for (std::size_t g = 0; g < figures.size(); ++g) {
        perGroup[g].reserve(counts[g]);
    }
    for (const GroupValue& v : sorted) {
        perGroup[v.group].push_back(v.value);
    }
    for (std::size_t g = 0; g + 1 < figures.size(); ++g) {
        figures[g].summaries[static_cast<std::size_t>(measure)] = summarize(perGroup[g]);
    }
    std::vector<double> all;
    all.reserve(sorted.size());
    for (const GroupValue& v : sorted) {
        all.push_back(v.value);
    }
    figures.back().summaries[static_cast<std::size_t>(measure)] = summarize(all);
}

void count(Share& share, bool yes) {
    ++share.of;
    share.n += yes ? 1 : 0;
}

void setPercent(Share& share) {
    share.percent = share.of == 0 ? std::numeric_limits<double>::quiet_NaN()
                                  : 100.0 * static_cast<double>(share.n) / static_cast<double>(share.of);
}

bool kappaAbove(const StatisticsRow& row, double cutoff) {
    return productRatioAbove(row.kappaOver, row.kappaUnder, cutoff);
}

// Per row: whether its kappa index is above the kappa cut-off, and whether its marker value is above the
// marker's cut-off (false where the row has no such value).
struct RowFlags {
    std::vector<char> kappaRaised, markerAbove;
};

RowFlags rowFlags(const StatisticsRows& rows, const StatisticsOptions& options) {
    RowFlags flags;
    flags.kappaRaised.reserve(rows.rows().size());
    flags.markerAbove.reserve(rows.rows().size());
    for (const StatisticsRow& row : rows.rows()) {
        const bool raised =
            !std::isnan(row.value(Measure::KAPPA_INDEX)) && kappaAbove(row, options.kappaCutoff);
        flags.kappaRaised.push_back(raised);
        flags.markerAbove.push_back(options.marker == Measure::KAPPA_INDEX
                                        ? raised
                                        : row.value(options.marker) > options.vexaIfCutoff);
    }
    return flags;
}

// Rows, counted rows, rows above the limit and rows with a raised kappa index, per group and in all.
void addCounts(const StatisticsRows& rows, const RowFlags& flags, std::vector<GroupFigures>& figures) {
    GroupFigures& all = figures.back();
    for (std::size_t g = 0; g < rows.groups().size(); ++g) {
        figures[g].group = rows.groups()[g];
        figures[g].otherSpellings = rows.otherSpellings()[g];
        figures[g].rows = rows.groupRowCounts()[g];
    }
    all.group = kAllGroups;
    all.rows = rows.tableRowCount();
    for (std::size_t i = 0; i < rows.rows().size(); ++i) {
        const StatisticsRow& row = rows.rows()[i];
        const bool limitKnown = !std::isnan(row.value(Measure::VEXA_Q)) && !std::isnan(row.qLim);
        const bool kappaKnown = !std::isnan(row.value(Measure::KAPPA_INDEX));
        for (GroupFigures* f : {&figures[row.group], &all}) {
            ++f->active;
            if (limitKnown) {
                count(f->aboveLimit, row.value(Measure::VEXA_Q) > row.qLim);
            }
            if (kappaKnown) {
                count(f->kappaRaised, flags.kappaRaised[i] != 0);
            }
        }
    }
    for (GroupFigures& f : figures) {
        setPercent(f.aboveLimit);
        setPercent(f.kappaRaised);
    }
}

enum class Role : signed char { None, Positive, Negative };

// Marks the named groups in `roles` and returns their names as the table spells them; names the table
// does not hold are added to `unknown`.
std::vector<std::string> assignRole(const StatisticsRows& rows, const std::vector<std::string>& names,
                                    Role role, std::vector<Role>& roles, std::string& unknown) {
    std::vector<std::string> spelled;
    for (const std::string& name : names) {
        const auto group = rows.findGroup(name);
        if (!group) {
            unknown += (unknown.empty() ? "" : ", ") + name;
            continue;
        }
        if (roles[*group] != Role::None && roles[*group] != role) {
            throw StatisticsInputError("the group " + rows.groups()[*group] +
                                       " is named both positive and negative");
        }
        if (roles[*group] == Role::None) {
            spelled.push_back(rows.groups()[*group]);
        }
        roles[*group] = role;
    }
    return spelled;
}

std::optional<Accuracy> accuracy(const StatisticsRows& rows, const StatisticsOptions& options,
                                 const RowFlags& flags, const std::vector<GroupValue>& sortedMarker,
                                 std::string& note) {
    std::vector<Role> roles(rows.groups().size(), Role::None);
    std::string unknown;
    Accuracy a;
    a.positive = assignRole(rows, options.positive, Role::Positive, roles, unknown);
    a.negative = assignRole(rows, options.negative, Role::Negative, roles, unknown);
    if (!unknown.empty()) {
        throw StatisticsInputError("no such group in the table: " + unknown);
    }
    if (options.positive.empty() || options.negative.empty()) {
        return std::nullopt;
    }
    std::vector<double> cases, controls;
    for (const GroupValue& v : sortedMarker) {
        if (roles[v.group] != Role::None) {
            (roles[v.group] == Role::Positive ? cases : controls).push_back(v.value);
        }
    }
    a.cases = cases.size();
    a.controls = controls.size();
    if (cases.empty() || controls.empty()) {
        note = std::string("no ") + (cases.empty() ? "cases" : "controls") + ": no row of the " +
               (cases.empty() ? "positive" : "negative") + " groups has a value of " +
               std::string(measureName(options.marker));
        return std::nullopt;
    }
    std::size_t casesAbove = 0, controlsAtOrBelow = 0;
    for (std::size_t i = 0; i < rows.rows().size(); ++i) {
        const StatisticsRow& row = rows.rows()[i];
        if (roles[row.group] == Role::None || std::isnan(row.value(options.marker))) {
            continue;
        }
        const bool above = flags.markerAbove[i] != 0;
        if (roles[row.group] == Role::Positive) {
            casesAbove += above ? 1 : 0;
        } else {
            controlsAtOrBelow += above ? 0 : 1;
        }
    }
    a.roc = analyzeRoc(cases, controls, options.level);
    a.atCutoff = accuracyAtCutoff(casesAbove, a.cases, controlsAtOrBelow, a.controls, options.level);
    const CutoffCounts counts{.truePositive = casesAbove,
                              .falsePositive = a.controls - controlsAtOrBelow,
                              .trueNegative = controlsAtOrBelow,
                              .falseNegative = a.cases - casesAbove};
    a.cutoffTable = cutoffRow(counts, options.level, options.prevalence);
    a.markerTest = mannWhitney(cases, controls);
    a.positivityChiSquared = chiSquaredTest(
        {{counts.truePositive, counts.falseNegative}, {counts.falsePositive, counts.trueNegative}});
    a.positivityFisher = fisherExactTwoByTwo(counts.truePositive, counts.falseNegative, counts.falsePositive,
                                             counts.trueNegative);
    if (options.bootstrapReplicates > 0) {
        a.youdenBootstrap = bootstrapYouden(cases, controls, options.bootstrapSeed,
                                            options.bootstrapReplicates, options.level);
    }
    a.otherMarker = options.marker == Measure::KAPPA_INDEX ? Measure::VEXA_IF : Measure::KAPPA_INDEX;
    std::vector<PairedValue> paired;
    for (const StatisticsRow& row : rows.rows()) {
        const double first = row.value(options.marker), second = row.value(a.otherMarker);
        if (roles[row.group] != Role::None && !std::isnan(first) && !std::isnan(second)) {
            paired.push_back({first, second, roles[row.group] == Role::Positive});
        }
    }
    a.markerComparison = pairedDelongTest(paired, options.level);
    if (a.markerComparison) {
        std::vector<double> otherCases, otherControls;
        for (const PairedValue& v : paired) {
            (v.diseased ? otherCases : otherControls).push_back(v.second);
        }
        std::sort(otherCases.begin(), otherCases.end());
        std::sort(otherControls.begin(), otherControls.end());
        a.otherRoc = analyzeRoc(otherCases, otherControls, options.level);
    }
    return a;
}

// The Kruskal–Wallis test of one measure across the table's groups (the last summary is of all rows).
std::optional<KruskalWallis> groupTest(const std::vector<GroupValue>& sorted, std::size_t groups) {
    std::vector<std::vector<double>> perGroup(groups);
    for (const GroupValue& v : sorted) {
        perGroup[v.group].push_back(v.value);
    }
    return kruskalWallis(perGroup);
}

} // namespace

CohortStatistics cohortStatistics(const StatisticsRows& rows, const StatisticsOptions& options) {
    if (options.marker != Measure::KAPPA_INDEX && options.marker != Measure::VEXA_IF) {
        throw StatisticsInputError("the marker must be KAPPA_INDEX or VEXA_IF, not " +
                                   std::string(measureName(options.marker)));
    }
    CohortStatistics result;
    result.marker = options.marker;
    result.cutoff = options.markerCutoff();
    result.kappaCutoff = options.kappaCutoff;
    result.level = options.level;
    if (std::find(std::begin(kLevels), std::end(kLevels), options.level) == std::end(kLevels)) {
        throw StatisticsInputError("the confidence level must be 0.90, 0.95 or 0.99");
    }
    if (options.prevalence && !(*options.prevalence > 0 && *options.prevalence < 1)) {
        throw StatisticsInputError("the prevalence must lie between 0 and 1");
    }
    result.groups.resize(rows.groups().size() + 1);
    const RowFlags flags = rowFlags(rows, options);
    addCounts(rows, flags, result.groups);
    std::vector<GroupValue> sortedMarker;
    for (Measure m : kMeasures) {
        std::vector<GroupValue> sorted = sortedValues(rows.rows(), m);
        addSummaries(sorted, m, result.groups);
        result.groupTests[static_cast<std::size_t>(m)] = groupTest(sorted, rows.groups().size());
        if (m == options.marker) {
            sortedMarker = std::move(sorted);
        }
    }
    result.accuracy = accuracy(rows, options, flags, sortedMarker, result.accuracyNote);
    return result;
}

} // namespace cohort_stats
