// SPDX-License-Identifier: GPL-3.0-or-later
// The ROC picture in words: the figures it is drawn from, in the reader's decimal separator, and the
// reason when there is no curve.
#include "cohort_stats/statistics/roc_description.h"

#include <gtest/gtest.h>

#include <clocale>

namespace cohort_stats {
namespace {

CohortStatistics withCurve(std::size_t cases, std::size_t controls, bool interval) {
    CohortStatistics s;
    s.marker = Measure::VEXA_IF;
    s.cutoff = 12.5;
    Accuracy a;
    a.cases = cases;
    a.controls = controls;
    a.roc.auc = 0.9349;
    if (interval)
        a.roc.aucInterval = Interval{0.851, 0.99};
    a.atCutoff.sensitivity = 0.8333;
    a.atCutoff.specificity = 0.95;
    s.accuracy = a;
    return s;
}

TEST(RocDescription, SaysTheFiguresTheCurveIsDrawnFrom) {
    struct Case {
        const char* name;
        CohortStatistics statistics;
        char separator;
        const char* expected;
    };
    CohortStatistics noGroups;
    CohortStatistics noControls;
    noControls.accuracyNote = "no control has a value of the marker";
    const Case cases[] = {
        {"point", withCurve(12, 20, true), '.',
         "ROC curve of VEXA_IF: AUC 0.93 (95 % CI 0.85 to 0.99), 12 cases, 20 controls; at the cut-off 12.5 "
         "sensitivity 0.83, specificity 0.95"},
        {"comma", withCurve(12, 20, true), ',',
         "ROC curve of VEXA_IF: AUC 0,93 (95 % CI 0,85 to 0,99), 12 cases, 20 controls; at the cut-off 12,5 "
         "sensitivity 0,83, specificity 0,95"},
        {"one of each, no interval", withCurve(1, 1, false), '.',
         "ROC curve of VEXA_IF: AUC 0.93, 1 case, 1 control; at the cut-off 12.5 sensitivity 0.83, "
         "specificity 0.95"},
        {"no groups chosen", noGroups, '.',
         "ROC curve of KAPPA_INDEX: no curve, choose positive and negative groups"},
        {"a reason", noControls, '.',
         "ROC curve of KAPPA_INDEX: no curve, no control has a value of the marker"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rocDescription(c.statistics, c.separator), c.expected) << c.name;
}

// The process locale (German in the window) does not change how the figures are written.
TEST(RocDescription, TheProcessLocaleDoesNotChangeTheNumbers) {
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_TRUE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        << "de_DE.UTF-8 is missing (make test generates it)";
    const std::string text = rocDescription(withCurve(12, 20, true), '.');
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_NE(text.find("AUC 0.93 (95 % CI 0.85 to 0.99)"), std::string::npos) << text;
}

} // namespace
} // namespace cohort_stats
