// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/statistics/statistics_table.h"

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
    const auto optional = [](const std::optional<double>& v) { return v ? number(*v) : text("none"); };
    add("Positive groups", text(joined(a.positive)));
    add("Negative groups", text(joined(a.negative)));
    add("Cases", count(a.cases));
    add("Controls", count(a.controls));
    add("AUC", number(a.roc.auc));
    add("AUC 95 % CI low", a.roc.aucInterval ? number(a.roc.aucInterval->low) : text("none"));
    add("AUC 95 % CI high", a.roc.aucInterval ? number(a.roc.aucInterval->high) : text("none"));
    add("Youden threshold",
        std::isfinite(a.roc.youden.threshold) ? number(a.roc.youden.threshold) : text("none"));
    add("Youden sensitivity", number(a.roc.youden.sensitivity));
    add("Youden specificity", number(a.roc.youden.specificity));
    add("Sensitivity at cut-off", number(c.sensitivity));
    add("Sensitivity 95 % CI low", number(c.sensitivityInterval.low));
    add("Sensitivity 95 % CI high", number(c.sensitivityInterval.high));
    add("Specificity at cut-off", number(c.specificity));
    add("Specificity 95 % CI low", number(c.specificityInterval.low));
    add("Specificity 95 % CI high", number(c.specificityInterval.high));
    add("LR+", optional(c.lrPositive));
    add("LR-", optional(c.lrNegative));
    return table;
}

FigureTable rocTable(const Accuracy& accuracy) {
    FigureTable table;
    table.headings = {"Threshold", "Sensitivity", "Specificity"};
    table.rows.reserve(accuracy.roc.curve.size());
    for (const RocPoint& p : accuracy.roc.curve) {
        const FigureCell threshold =
            std::isfinite(p.threshold) ? number(p.threshold) : text(p.threshold < 0 ? "-inf" : "+inf");
        table.rows.push_back({threshold, number(p.sensitivity), number(p.specificity)});
    }
    return table;
}

} // namespace cohort_stats
