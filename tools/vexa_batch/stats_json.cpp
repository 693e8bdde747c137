// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/vexa_batch/stats_json.h"

#include <cmath>

namespace vexa_batch {
namespace {

using json = nlohmann::ordered_json;
using namespace cohort_stats;

// A number, or null where it is NaN or infinite.
json number(double value) {
    return std::isfinite(value) ? json(value) : json(nullptr);
}

json optionalNumber(const std::optional<double>& value) {
    return value ? number(*value) : json(nullptr);
}

json interval(const Interval& i) {
    return json::array({number(i.low), number(i.high)});
}

json summary(const Summary& s) {
    return {{"n", s.n},           {"median", number(s.median)}, {"q1", number(s.q1)},
            {"q3", number(s.q3)}, {"min", number(s.min)},       {"max", number(s.max)}};
}

json share(const Share& s) {
    return {{"n", s.n}, {"of", s.of}, {"percent", number(s.percent)}};
}

json group(const GroupFigures& g) {
    json j = {{"group", g.group}, {"rows", g.rows}, {"active", g.active}};
    for (Measure m : kMeasures) {
        j[std::string(measureName(m))] = summary(g.summary(m));
    }
    j["above_limit"] = share(g.aboveLimit);
    j["kappa_raised"] = share(g.kappaRaised);
    return j;
}

json point(const RocPoint& p) {
    return {
        {"threshold", number(p.threshold)}, {"sensitivity", p.sensitivity}, {"specificity", p.specificity}};
}

json youdenTies(const RocAnalysis& roc) {
    json ties = json::array();
    for (const RocPoint& p : roc.youdenTies) {
        ties.push_back(point(p));
    }
    return ties;
}

json groupTests(const CohortStatistics& statistics) {
    json tests = json::object();
    for (Measure m : kMeasures) {
        const auto& t = statistics.groupTests[static_cast<std::size_t>(m)];
        tests[std::string(measureName(m))] =
            t ? json{{"test", "Kruskal-Wallis"}, {"h", t->h}, {"df", t->degreesOfFreedom}, {"p", t->pValue}}
              : json(nullptr);
    }
    return tests;
}

json estimate(const std::optional<Estimate>& e) {
    if (!e) {
        return nullptr;
    }
    return {{"value", number(e->value)}, {"ci", e->interval ? interval(*e->interval) : json(nullptr)}};
}

json cutoffTable(const CutoffRow& r) {
    return {{"true_positive", r.counts.truePositive},
            {"false_positive", r.counts.falsePositive},
            {"true_negative", r.counts.trueNegative},
            {"false_negative", r.counts.falseNegative},
            {"sensitivity", estimate(r.sensitivity)},
            {"specificity", estimate(r.specificity)},
            {"ppv", estimate(r.positivePredictive)},
            {"npv", estimate(r.negativePredictive)},
            {"lr_positive", estimate(r.likelihoodPositive)},
            {"lr_negative", estimate(r.likelihoodNegative)},
            {"ppv_at_prevalence", estimate(r.positivePredictiveAtPrevalence)},
            {"npv_at_prevalence", estimate(r.negativePredictiveAtPrevalence)}};
}

json pValue(const std::optional<double>& p) {
    return p ? number(*p) : json(nullptr);
}

json positivity(const Accuracy& a) {
    json chi = nullptr;
    if (a.positivityChiSquared) {
        const ChiSquared& c = *a.positivityChiSquared;
        chi = {{"statistic", c.statistic},
               {"df", c.degreesOfFreedom},
               {"p", c.pValue},
               {"continuity_corrected", c.continuityCorrected},
               {"small_expected", c.smallExpected}};
    }
    return {{"chi_squared", chi}, {"fisher_p", a.positivityFisher}};
}

json bootstrap(const std::optional<YoudenBootstrap>& b) {
    if (!b) {
        return nullptr;
    }
    return {{"seed", b->seed},
            {"replicates", b->replicates},
            {"threshold_ci", interval(b->threshold)},
            {"sensitivity_ci", interval(b->sensitivity)},
            {"specificity_ci", interval(b->specificity)}};
}

json comparison(const Accuracy& a) {
    if (!a.markerComparison) {
        return nullptr;
    }
    const PairedRocTest& t = *a.markerComparison;
    return {{"other_marker", std::string(measureName(a.otherMarker))},
            {"cases", t.cases},
            {"controls", t.controls},
            {"auc", t.firstAuc},
            {"other_auc", t.secondAuc},
            {"difference", t.difference},
            {"difference_ci", interval(t.differenceInterval)},
            {"z", t.z},
            {"p", t.pValue}};
}

json accuracy(const Accuracy& a) {
    json roc = json::array();
    for (const RocPoint& p : a.roc.curve) {
        roc.push_back(json::array({number(p.threshold), p.sensitivity, p.specificity}));
    }
    const CutoffAccuracy& c = a.atCutoff;
    return {{"positive", a.positive},
            {"negative", a.negative},
            {"cases", a.cases},
            {"controls", a.controls},
            {"auc", a.roc.auc},
            {"auc_ci", a.roc.aucInterval ? interval(*a.roc.aucInterval) : json(nullptr)},
            {"youden", point(a.roc.youden)},
            {"youden_ties", youdenTies(a.roc)},
            {"youden_bootstrap", bootstrap(a.youdenBootstrap)},
            {"at_cutoff",
             {{"sensitivity", c.sensitivity},
              {"sensitivity_ci", interval(c.sensitivityInterval)},
              {"specificity", c.specificity},
              {"specificity_ci", interval(c.specificityInterval)},
              {"lr_positive", optionalNumber(c.lrPositive)},
              {"lr_negative", optionalNumber(c.lrNegative)}}},
            {"cutoff_table", cutoffTable(a.cutoffTable)},
            {"marker_test",
             {{"test", "Mann-Whitney U"},
              {"w", a.markerTest.w},
              {"p", pValue(a.markerTest.pValue)},
              {"exact", a.markerTest.exact}}},
            {"positivity", positivity(a)},
            {"marker_comparison", comparison(a)},
            {"roc", roc}};
}

} // namespace

json statisticsJson(const CohortStatistics& statistics) {
    json groups = json::array();
    for (const GroupFigures& g : statistics.groups) {
        groups.push_back(group(g));
    }
    json j = json::object();
    j["cutoff"] = statistics.cutoff;
    j["kappa_cutoff"] = statistics.kappaCutoff;
    j["marker"] = std::string(measureName(statistics.marker));
    j["level"] = statistics.level;
    j["groups"] = groups;
    j["group_tests"] = groupTests(statistics);
    j["accuracy"] = statistics.accuracy ? accuracy(*statistics.accuracy) : json(nullptr);
    return j;
}

} // namespace vexa_batch
