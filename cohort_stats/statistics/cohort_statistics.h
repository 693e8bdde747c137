// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics of a cohort: per group and for all rows the counts, medians, quartiles and ranges of
// the four measures, the rows above their reference limit and with a raised kappa index; and, for
// chosen positive and negative groups, the diagnostic accuracy of a marker.
#pragma once

#include "cohort_stats/statistics/contingency_tests.h"
#include "cohort_stats/statistics/cutoff_table.h"
#include "cohort_stats/statistics/order_statistics.h"
#include "cohort_stats/statistics/paired_roc.h"
#include "cohort_stats/statistics/rank_tests.h"
#include "cohort_stats/statistics/roc_analysis.h"
#include "cohort_stats/statistics/statistics_rows.h"
#include "cohort_stats/statistics/youden_bootstrap.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace cohort_stats {

// The name of the row of all groups together.
inline constexpr std::string_view kAllGroups = "(all)";

struct StatisticsOptions {
    Measure marker = Measure::KAPPA_INDEX; // KAPPA_INDEX or VEXA_IF; higher values mean disease
    double kappaCutoff = 6.1;              // of the kappa index: kappaRaised, and the marker KAPPA_INDEX
    double vexaIfCutoff = 0;               // of the marker VEXA_IF
    std::vector<std::string> positive, negative; // group names
    double level = 0.95;                         // of every interval: 0.90, 0.95 or 0.99
    std::optional<double> prevalence;            // for predictive values besides the cohort's own
    std::size_t bootstrapReplicates = 0;         // of the Youden point; none when 0
    std::uint64_t bootstrapSeed = 1;
    double markerCutoff() const { return marker == Measure::VEXA_IF ? vexaIfCutoff : kappaCutoff; }
};

// The confidence levels offered.
inline constexpr double kLevels[] = {0.90, 0.95, 0.99};

// `n` of `of` rows; percent NaN when `of` is 0.
struct Share {
    std::size_t n = 0, of = 0;
    double percent = 0;
};

struct GroupFigures {
    std::string group;                       // its first spelling in the table
    std::vector<std::string> otherSpellings; // spellings merged into it (StatisticsRows::otherSpellings)
    std::size_t rows = 0;                    // every row of the group in the table
    std::size_t active = 0;                  // those counted: active, with "ALB (Q)" above 0
    std::array<Summary, kMeasureCount> summaries{};
    Share aboveLimit;  // "VEXA (Q)" above "Q LIM", of the rows with both
    Share kappaRaised; // kappa index above the cut-off, of the rows with a kappa index
    const Summary& summary(Measure m) const { return summaries[static_cast<std::size_t>(m)]; }
};

struct Accuracy {
    std::vector<std::string> positive, negative; // as the table spells them
    std::size_t cases = 0, controls = 0;
    RocAnalysis roc;
    CutoffAccuracy atCutoff;
    CutoffRow cutoffTable;  // the four counts at the cut-off, predictive values, ratio intervals
    MannWhitney markerTest; // the marker's values of the cases against those of the controls
    // Positivity at the cut-off, cases against controls: chi-squared (nothing when a margin is 0) and
    // Fisher's exact test.
    std::optional<ChiSquared> positivityChiSquared;
    double positivityFisher = 1;
    std::optional<YoudenBootstrap> youdenBootstrap;
    // The other marker (VEXA_IF against KAPPA_INDEX) on the cases and controls that have both.
    Measure otherMarker = Measure::VEXA_IF;
    std::optional<PairedRocTest> markerComparison;
    // The other marker's ROC curve on those same cases and controls, for a picture of both curves.
    std::optional<RocAnalysis> otherRoc;
};

struct CohortStatistics {
    Measure marker = Measure::KAPPA_INDEX;
    double cutoff = 6.1;              // of the marker
    double kappaCutoff = 6.1;         // of kappaRaised
    std::vector<GroupFigures> groups; // in the order of the table's groups, then kAllGroups
    double level = 0.95;
    // Kruskal–Wallis test of each measure across the table's groups (nothing with fewer than two).
    std::array<std::optional<KruskalWallis>, kMeasureCount> groupTests{};
    std::optional<Accuracy> accuracy;
    // Why accuracy is missing although positive and negative groups were named; else empty.
    std::string accuracyNote;
};

// Groups named that the table does not hold, a group named both positive and negative, or a marker
// other than KAPPA_INDEX and VEXA_IF.
class StatisticsInputError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

CohortStatistics cohortStatistics(const StatisticsRows& rows, const StatisticsOptions& options);

} // namespace cohort_stats
