// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/vexa_batch/stats_option.h"

#include "cohort_stats/core/workbook/temporary_output.h"
#include "console_text/console_text.h"
#include "tools/vexa_batch/stats_json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <exception>
#include <iostream>
#include <string_view>
#include <vector>

namespace vexa_batch {
namespace {

// "MS,CIS" → {"MS", "CIS"}; empty items are left out.
std::vector<std::string> groupList(std::string_view text) {
    std::vector<std::string> groups;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        if (comma != 0) {
            groups.emplace_back(text.substr(0, comma));
        }
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    }
    return groups;
}

double numberValue(std::string_view option, std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) {
        throw UsageError(std::string(option) + " needs a number with a decimal point: " + std::string(text));
    }
    return value;
}

std::uint64_t countValue(std::string_view option, std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) {
        throw UsageError(std::string(option) + " needs a whole number: " + std::string(text));
    }
    return value;
}

// "90", "95", "99" (percent) or 0.9, 0.95, 0.99.
double levelValue(std::string_view text) {
    const double v = numberValue("--level", text);
    for (double level : cohort_stats::kLevels) {
        if (std::abs(v - level) < 1e-12 || std::abs(v - 100 * level) < 1e-9) {
            return level;
        }
    }
    throw UsageError("--level is 90, 95 or 99, not " + std::string(text));
}

// Sets the option `name` from `value`; false when `name` is not a statistics option.
bool setStatsOption(std::string_view name, const std::string& value, cohort_stats::StatisticsOptions& stats) {
    if (name == "--positive") {
        stats.positive = groupList(value);
    } else if (name == "--negative") {
        stats.negative = groupList(value);
    } else if (name == "--marker") {
        const auto marker = cohort_stats::findMeasure(value);
        if (!marker ||
            (*marker != cohort_stats::Measure::KAPPA_INDEX && *marker != cohort_stats::Measure::VEXA_IF)) {
            throw UsageError("--marker is KAPPA_INDEX or VEXA_IF, not " + value);
        }
        stats.marker = *marker;
    } else if (name == "--kappa-cutoff") {
        stats.kappaCutoff = numberValue(name, value);
    } else if (name == "--level") {
        stats.level = levelValue(value);
    } else if (name == "--prevalence") {
        const double p = numberValue(name, value);
        if (!(p > 0 && p < 1)) {
            throw UsageError("--prevalence lies between 0 and 1, not " + value);
        }
        stats.prevalence = p;
    } else if (name == "--bootstrap") {
        stats.bootstrapReplicates = countValue(name, value);
        if (stats.bootstrapReplicates == 0 || stats.bootstrapReplicates > 100000) {
            throw UsageError("--bootstrap takes 1 to 100000 replicates, not " + value);
        }
    } else if (name == "--seed") {
        stats.bootstrapSeed = countValue(name, value);
    } else {
        return false;
    }
    return true;
}

} // namespace

cohort_stats::StatisticsOptions parseOptionsWithStats(int argc, const char* const* argv, Options& options) {
    cohort_stats::StatisticsOptions stats;
    std::vector<const char*> rest{argv[0]};
    std::vector<std::string> given;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") {
            rest.insert(rest.end(), argv + i, argv + argc);
            break;
        }
        const std::string name = arg.substr(0, arg.find('='));
        std::string value = name.size() < arg.size() ? arg.substr(name.size() + 1) : std::string();
        const bool separate = name.size() == arg.size() && i + 1 < argc;
        if (separate) {
            value = argv[i + 1];
        }
        if (!setStatsOption(name, value, stats)) {
            rest.push_back(argv[i]);
            continue;
        }
        if (value.empty()) {
            throw UsageError(name + " needs a value");
        }
        if (std::find(given.begin(), given.end(), name) != given.end()) {
            throw UsageError(name + " is given twice");
        }
        given.push_back(name);
        i += separate ? 1 : 0;
    }
    options = parseOptions(static_cast<int>(rest.size()), rest.data());
    if (!given.empty() && options.statsFile.empty() && !options.help) {
        throw UsageError(given.front() + " needs --stats FILE.json");
    }
    return stats;
}

std::string statsUsageText() {
    return "\n"
           "Statistics: vexa-batch --stats FILE.json [--positive G1,G2] [--negative G3,G4]\n"
           "                       [--marker KAPPA_INDEX|VEXA_IF] [--kappa-cutoff N] [--level 90|95|99]\n"
           "                       [--prevalence P] [--bootstrap N [--seed S]] WORKBOOK...\n"
           "\n"
           "  --stats FILE      per group and for all rows (\"(all)\"): rows, active rows counted (albumin\n"
           "                    quotient above 0), count, median, quartiles, minimum and maximum of ALB_Q,\n"
           "                    VEXA_Q, KAPPA_INDEX and VEXA_IF, the rows above their reference limit and\n"
           "                    those with a raised kappa index; as JSON\n"
           "  --positive LIST   groups of the cases, separated by commas (any letter case)\n"
           "  --negative LIST   groups of the controls; with both lists the file also holds the ROC curve,\n"
           "                    the AUC with its DeLong interval, the Youden threshold and "
           "sensitivity,\n"
           "                    specificity (Wilson intervals) and likelihood ratios at the cut-off\n"
           "  --marker NAME     KAPPA_INDEX (default) or VEXA_IF; higher values mean disease\n"
           "  --kappa-cutoff N  cut-off of the kappa index (default 6.1); VEXA_IF's cut-off is 0\n"
           "  --level L         confidence level of every interval: 90, 95 (default) or 99 percent\n"
           "  --prevalence P    also the predictive values at this prevalence (0 < P < 1), from the\n"
           "                    likelihood ratios; the cohort's own are always given\n"
           "  --bootstrap N     percentile intervals of the Youden threshold, sensitivity and specificity\n"
           "                    from N stratified bootstrap replicates (2000 is usual); --seed S (default "
           "1)\n"
           "                    makes a run repeatable\n"
           "\n"
           "With both lists the file also holds the cut-off table (TP, FP, TN, FN, predictive values, the\n"
           "likelihood ratios with log-method intervals), every Youden tie, the Mann-Whitney U test of the\n"
           "marker between cases and controls, chi-squared and Fisher's exact test of positivity at the\n"
           "cut-off, and DeLong's paired test of the marker's AUC against the other marker's on the rows\n"
           "with both; for every measure the Kruskal-Wallis test across the table's groups.\n"
           "\n"
           "A group named that the table does not hold ends the program with status 2.\n";
}

int writeStatistics(const Options& options, const cohort_stats::StatisticsOptions& stats,
                    const cohort::ExcelMemTable& table) {
    if (options.statsFile.empty()) {
        return 0;
    }
    cohort_stats::CohortStatistics statistics;
    try {
        statistics = cohort_stats::cohortStatistics(cohort_stats::statisticsRows(table), stats);
    } catch (const cohort_stats::StatisticsInputError& e) {
        console_text::writeLine(std::cerr, std::string("vexa-batch: ") + e.what());
        return 2;
    }
    if (!statistics.accuracyNote.empty()) {
        console_text::writeLine(std::cerr, "vexa-batch: no diagnostic accuracy, " + statistics.accuracyNote);
    }
    try {
        cohort::TemporaryOutput file(options.statsFile);
        file.write(statisticsJson(statistics).dump() + '\n');
        file.commit();
    } catch (const std::exception& e) {
        console_text::writeLine(std::cerr, "vexa-batch: " + options.statsFile + ": " + e.what());
        return 1;
    }
    return 0;
}

} // namespace vexa_batch
