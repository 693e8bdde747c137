// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/statistics/statistics_table.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace cohort_stats {
namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

FigureCell text(std::string value) {
    return {std::move(value), kNone};
}
FigureCell number(double value) {
    return {{}, value};
}
// The shortest text that reads back as the same number, with a decimal point.
std::string numberText(double value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}
FigureCell count(std::size_t value) {
    return number(static_cast<double>(value));
}

std::string joined(const std::vector<std::string>& names) {
    std::string all;
    for (const std::string& name : names) {
        all += (all.empty() ? "" : ", ") + name;
    }
    return all;
}

// "95 %" for the level 0.95.
std::string percentText(double level) {
    return std::to_string(static_cast<int>(std::lround(level * 100))) + " %";
}

void addShare(std::vector<FigureCell>& row, const Share& share) {
    row.push_back(count(share.n));
    row.push_back(count(share.of));
    row.push_back(number(share.percent));
}

} // namespace

std::string otherSpellingsText(const GroupFigures& group) {
    if (group.otherSpellings.empty()) {
        return {};
    }
    std::string others;
    for (const std::string& spelling : group.otherSpellings) {
        others += (others.empty() ? "\"" : ", \"") + spelling + "\"";
    }
    return "\"" + group.group + "\" also holds the rows written " + others;
}

std::string spellingsNote(const CohortStatistics& statistics) {
    std::string note;
    for (const GroupFigures& group : statistics.groups) {
        if (const std::string others = otherSpellingsText(group); !others.empty()) {
            note += (note.empty() ? "Groups written with other letter case or blanks are counted together: "
                                  : "; ") +
                    others;
        }
    }
    return note.empty() ? note : note + ".";
}

FigureTable groupTable(const CohortStatistics& statistics) {
    FigureTable table;
    table.headings = {"Group", "Rows", "Active"};
    for (Measure m : kMeasures) {
        for (const char* figure : {" n", " median", " Q1", " Q3", " min", " max"}) {
            table.headings.push_back(std::string(measureName(m)) + figure);
        }
    }
    for (const char* share : {"Above limit", "Kappa raised"}) {
        for (const char* part : {" n", " of", " %"}) {
            table.headings.push_back(std::string(share) + part);
        }
    }
    for (const GroupFigures& g : statistics.groups) {
        FigureCell group = text(g.group);
        group.note = otherSpellingsText(g);
        std::vector<FigureCell> row{std::move(group), count(g.rows), count(g.active)};
        for (Measure m : kMeasures) {
            const Summary& s = g.summary(m);
            row.insert(row.end(), {count(s.n), number(s.median), number(s.q1), number(s.q3), number(s.min),
                                   number(s.max)});
        }
        addShare(row, g.aboveLimit);
        addShare(row, g.kappaRaised);
        table.rows.push_back(std::move(row));
    }
    return table;
}

FigureTable accuracyTable(const CohortStatistics& statistics) {
    FigureTable table;
    table.headings = {"Figure", "Value"};
    const auto add = [&](const char* label, FigureCell value) {
        table.rows.push_back({text(label), std::move(value)});
    };
    add("Marker", text(std::string(measureName(statistics.marker))));
    add("Cut-off", number(statistics.cutoff));
    if (!statistics.accuracy) {
        add("Accuracy", text(statistics.accuracyNote.empty() ? "choose positive and negative groups"
                                                             : statistics.accuracyNote));
        return table;
    }
    const Accuracy& a = *statistics.accuracy;
    const CutoffAccuracy& c = a.atCutoff;
    const std::string level = percentText(statistics.level);
    const auto optional = [](const std::optional<double>& v) { return v ? number(*v) : text("none"); };
    const auto addInterval = [&](const std::string& what, const std::optional<Interval>& i) {
        const std::string low = what + " " + level + " CI low", high = what + " " + level + " CI high";
        table.rows.push_back({text(low), i ? number(i->low) : text("none")});
        table.rows.push_back({text(high), i ? number(i->high) : text("none")});
    };
    const auto addEstimate = [&](const char* label, const std::optional<Estimate>& e) {
        add(label, e ? number(e->value) : text("none"));
        addInterval(label, e ? e->interval : std::nullopt);
    };
    add("Positive groups", text(joined(a.positive)));
    add("Negative groups", text(joined(a.negative)));
    add("Cases", count(a.cases));
    add("Controls", count(a.controls));
    add("AUC", number(a.roc.auc));
    addInterval("AUC", a.roc.aucInterval);
    add("Youden threshold",
        std::isfinite(a.roc.youden.threshold) ? number(a.roc.youden.threshold) : text("none"));
    add("Youden sensitivity", number(a.roc.youden.sensitivity));
    add("Youden specificity", number(a.roc.youden.specificity));
    std::string ties;
    for (const RocPoint& p : a.roc.youdenTies) {
        ties += (ties.empty() ? "" : "; ") + (std::isfinite(p.threshold) ? numberText(p.threshold) : "none");
    }
    add("Youden thresholds (all ties)", text(ties));
    if (a.youdenBootstrap) {
        const YoudenBootstrap& b = *a.youdenBootstrap;
        add("Bootstrap replicates", count(b.replicates));
        add("Bootstrap seed", number(static_cast<double>(b.seed)));
        addInterval("Youden threshold", b.threshold);
        addInterval("Youden sensitivity", b.sensitivity);
        addInterval("Youden specificity", b.specificity);
    }
    add("Sensitivity at cut-off", number(c.sensitivity));
    addInterval("Sensitivity", c.sensitivityInterval);
    add("Specificity at cut-off", number(c.specificity));
    addInterval("Specificity", c.specificityInterval);
    add("LR+", optional(c.lrPositive));
    add("LR-", optional(c.lrNegative));
    const CutoffRow& t = a.cutoffTable;
    add("True positives", count(t.counts.truePositive));
    add("False positives", count(t.counts.falsePositive));
    add("True negatives", count(t.counts.trueNegative));
    add("False negatives", count(t.counts.falseNegative));
    addEstimate("PPV", t.positivePredictive);
    addEstimate("NPV", t.negativePredictive);
    addInterval("LR+", t.likelihoodPositive ? t.likelihoodPositive->interval : std::nullopt);
    addInterval("LR-", t.likelihoodNegative ? t.likelihoodNegative->interval : std::nullopt);
    if (t.positivePredictiveAtPrevalence || t.negativePredictiveAtPrevalence) {
        addEstimate("PPV at the given prevalence", t.positivePredictiveAtPrevalence);
        addEstimate("NPV at the given prevalence", t.negativePredictiveAtPrevalence);
    }
    add("Mann-Whitney U (W)", number(a.markerTest.w));
    add(a.markerTest.exact ? "Mann-Whitney p (exact)" : "Mann-Whitney p (normal approximation)",
        optional(a.markerTest.pValue));
    if (a.positivityChiSquared) {
        add("Positivity chi-squared", number(a.positivityChiSquared->statistic));
        add("Positivity chi-squared p", number(a.positivityChiSquared->pValue));
    }
    add("Positivity Fisher exact p", number(a.positivityFisher));
    if (a.markerComparison) {
        const PairedRocTest& p = *a.markerComparison;
        const std::string other(measureName(a.otherMarker));
        table.rows.push_back({text("AUC of " + other + " (same cases)"), number(p.secondAuc)});
        add("Paired cases", count(p.cases));
        add("Paired controls", count(p.controls));
        add("AUC difference", number(p.difference));
        addInterval("AUC difference", p.differenceInterval);
        add("DeLong paired z", number(p.z));
        add("DeLong paired p", number(p.pValue));
    }
    for (Measure m : kMeasures) {
        const auto& k = statistics.groupTests[static_cast<std::size_t>(m)];
        table.rows.push_back({text("Kruskal-Wallis p of " + std::string(measureName(m))),
                              k ? number(k->pValue) : text("none")});
    }
    return table;
}

FigureTable rocTable(const Accuracy& accuracy) {
    FigureTable table;
    table.headings = {"Threshold", "Sensitivity", "Specificity", "TP", "FP", "TN", "FN"};
    table.rows.reserve(accuracy.roc.curve.size());
    const auto cases = static_cast<double>(accuracy.cases), controls = static_cast<double>(accuracy.controls);
    for (const RocPoint& p : accuracy.roc.curve) {
        const FigureCell threshold =
            std::isfinite(p.threshold) ? number(p.threshold) : text(p.threshold < 0 ? "-inf" : "+inf");
        // The shares are counts over the cases and controls: their products are whole numbers.
        const double tp = std::round(p.sensitivity * cases), tn = std::round(p.specificity * controls);
        table.rows.push_back({threshold, number(p.sensitivity), number(p.specificity), number(tp),
                              number(controls - tn), number(tn), number(cases - tp)});
    }
    return table;
}

} // namespace cohort_stats
