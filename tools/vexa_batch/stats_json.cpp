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
            {"at_cutoff",
             {{"sensitivity", c.sensitivity},
              {"sensitivity_ci", interval(c.sensitivityInterval)},
              {"specificity", c.specificity},
              {"specificity_ci", interval(c.specificityInterval)},
              {"lr_positive", optionalNumber(c.lrPositive)},
              {"lr_negative", optionalNumber(c.lrNegative)}}},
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
    j["groups"] = groups;
    j["accuracy"] = statistics.accuracy ? accuracy(*statistics.accuracy) : json(nullptr);
    return j;
}

} // namespace vexa_batch
