// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics of a cohort as tables of cells, one derivation for what the window shows, what is
// copied as text and what is written to a workbook: the per-group table, the accuracy figures and the
// points of the ROC curve.
#pragma once

#include "cohort_stats/statistics/cohort_statistics.h"

#include <cmath>
#include <string>
#include <vector>

namespace cohort_stats {

// A text, a number, or empty (no text, number NaN).
struct FigureCell {
    std::string text;
    double number;
    std::string note = {}; // shown on demand beside the cell (a tool tip), never written
    bool isNumber() const { return !std::isnan(number); }
};

struct FigureTable {
    std::vector<std::string> headings;
    std::vector<std::vector<FigureCell>> rows;
};

// One row per group and one for all rows: group, rows, active, then count, median, Q1, Q3, minimum and
// maximum of each measure, then the rows above the limit and with a raised kappa index (n, of, %).
FigureTable groupTable(const CohortStatistics& statistics);

// ""MS" also holds the rows written "ms", "Ms"" for a group that other spellings merged into; else empty.
std::string otherSpellingsText(const GroupFigures& group);
// The groups that other spellings merged into, named with the spelling they are shown in and the
// spellings they hold ("Groups written with other letter case or blanks are counted together: ...");
// empty when no spellings merged.
std::string spellingsNote(const CohortStatistics& statistics);

// Two columns, figure and value: the marker and cut-off, the groups compared and, when there is an
// accuracy, its figures; else why there is none.
FigureTable accuracyTable(const CohortStatistics& statistics);

// Threshold, sensitivity and specificity of each point; the outermost thresholds as "-inf" and "+inf".
FigureTable rocTable(const Accuracy& accuracy);

} // namespace cohort_stats
