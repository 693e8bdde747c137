// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/calc/age_statement.h"

#include "csf_app/calc/quotients.h"
#include "csf_app/calc/reference_curves.h"
#include "csf_app/calc/report_numbers.h"
#include "csf_app/calc/sampling_age.h"

#include <chrono>

namespace csf {

namespace {

std::optional<Date> dateOf(const Record& record, FieldName field) {
    if (const auto* d = std::get_if<Date>(&record.value(field)))
        return *d;
    return std::nullopt;
}

std::string counted(int n, const char* unit) {
    return std::to_string(n) + " " + unit + (n == 1 ? "" : "s");
}

} // namespace

std::string samplingAgeText(Date birth, Date sampling) {
    using namespace std::chrono;
    const int days = static_cast<int>((sys_days{sampling} - sys_days{birth}).count());
    constexpr int kDaysShownMax = 59;
    constexpr int kMonthsShownMax = 23;
    if (days <= kDaysShownMax)
        return counted(days, "day");
    const int months = (static_cast<int>(sampling.year()) - static_cast<int>(birth.year())) * 12 +
                       static_cast<int>(static_cast<unsigned>(sampling.month())) -
                       static_cast<int>(static_cast<unsigned>(birth.month())) -
                       (sampling.day() < birth.day() ? 1 : 0);
    if (months <= kMonthsShownMax)
        return counted(months, "month");
    return counted(*completedYears(birth, sampling), "year");
}

std::string samplingAgeValue(const Record& record) {
    const auto birth = dateOf(record, kBirthDateField);
    const auto sampling = dateOf(record, "SAMPLE_DATE");
    if (!samplingAge(birth, sampling))
        return {};
    std::string text = samplingAgeText(*birth, *sampling);
    const int typedAge = record.asInteger("AGE");
    if (!record.isEmpty("AGE") && typedAge != *completedYears(*birth, *sampling))
        text += " (from the dates; typed age " + std::to_string(typedAge) + " not used)";
    return text;
}

std::string ageStatement(const Record& record) {
    if (const std::string atSampling = samplingAgeValue(record); !atSampling.empty())
        return "Age at sampling: " + atSampling;
    const bool typed = !record.isEmpty("AGE");
    const int typedAge = record.asInteger("AGE");
    // Without an albumin quotient no limit is taken: nothing to say.
    if (typedAge > 0 || !isPresent(record.asDouble("ALB_Q")))
        return {};
    return std::string(typed ? "No age (a typed 0 counts as none)" : "No age") + ": the adult limit " +
           shortestText(altersfaktor(0, 1)) + " × 10⁻³ applies";
}

} // namespace csf
