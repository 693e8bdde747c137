// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/statistics/roc_description.h"

#include "cohort_stats/statistics/statistics_rows.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace cohort_stats {

namespace {

std::string written(double value, char separator, std::chars_format format, int precision) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value, format, precision);
    std::string s(text, result.ec == std::errc() ? result.ptr : text);
    std::replace(s.begin(), s.end(), '.', separator);
    return s;
}

// Shares and areas with two decimals; a cut-off as short as it was typed.
std::string share(double value, char separator) {
    return written(value, separator, std::chars_format::fixed, 2);
}
std::string cutoff(double value, char separator) {
    return written(value, separator, std::chars_format::general, 6);
}

} // namespace

std::string rocDescription(const CohortStatistics& statistics, char sep) {
    std::string text = "ROC curve of " + std::string(measureName(statistics.marker)) + ": ";
    if (!statistics.accuracy)
        return text + "no curve, " +
               (statistics.accuracyNote.empty() ? "choose positive and negative groups"
                                                : statistics.accuracyNote);
    const Accuracy& a = *statistics.accuracy;
    text += "AUC " + share(a.roc.auc, sep);
    if (a.roc.aucInterval)
        text += " (95 % CI " + share(a.roc.aucInterval->low, sep) + " to " +
                share(a.roc.aucInterval->high, sep) + ")";
    text += ", " + std::to_string(a.cases) + (a.cases == 1 ? " case, " : " cases, ") +
            std::to_string(a.controls) + (a.controls == 1 ? " control" : " controls");
    return text + "; at the cut-off " + cutoff(statistics.cutoff, sep) + " sensitivity " +
           share(a.atCutoff.sensitivity, sep) + ", specificity " + share(a.atCutoff.specificity, sep);
}

} // namespace cohort_stats
