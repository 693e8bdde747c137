// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/calc/sampling_age.h"

#include "csf_app/calc/albumin_check.h"
#include "csf_app/calc/reference_curves.h"

#include <charconv>
#include <chrono>
#include <ctime>

namespace csf {

namespace {

constexpr double kLumbarFactor = 1.0;
constexpr double kDaysPerYear = 365.2425;

// The birthday in `year` of someone born on `birth`.
std::chrono::sys_days birthdayIn(Date birth, std::chrono::year year) {
    const Date day{year, birth.month(), birth.day()};
    if (day.ok())
        return day;
    return std::chrono::year_month_day_last{year, std::chrono::month_day_last{birth.month()}};
}

std::optional<Date> dateOf(const Record& record, FieldName field) {
    if (const auto* d = std::get_if<Date>(&record.value(field)))
        return *d;
    return std::nullopt;
}

} // namespace

std::optional<int> completedYears(Date birth, Date sampling) {
    if (std::chrono::sys_days{sampling} < std::chrono::sys_days{birth})
        return std::nullopt;
    int years = static_cast<int>(sampling.year()) - static_cast<int>(birth.year());
    if (std::chrono::sys_days{sampling} < birthdayIn(birth, sampling.year()))
        --years;
    return years;
}

std::optional<double> ageInYears(Date birth, Date sampling) {
    const auto years = completedYears(birth, sampling);
    if (!years)
        return std::nullopt;
    const std::chrono::year lastYear = birth.year() + std::chrono::years{*years};
    const std::chrono::sys_days last = birthdayIn(birth, lastYear);
    const std::chrono::sys_days next = birthdayIn(birth, lastYear + std::chrono::years{1});
    const auto sinceLast = (std::chrono::sys_days{sampling} - last).count();
    return *years + static_cast<double>(sinceLast) / static_cast<double>((next - last).count());
}

std::optional<double> samplingAge(const Record& record) {
    return samplingAge(dateOf(record, "Geburtsdatum"), dateOf(record, "SAMPLE_DATE"));
}

std::optional<double> samplingAge(std::optional<Date> birth, std::optional<Date> sampling) {
    if (!birth || !sampling)
        return std::nullopt;
    const auto age = ageInYears(*birth, *sampling);
    if (!age)
        return std::nullopt;
    return *age > 0 ? *age : 1 / kDaysPerYear;
}

std::optional<int> samplingAgeDays(const Record& record) {
    const auto birth = dateOf(record, "Geburtsdatum");
    const auto sampling = dateOf(record, "SAMPLE_DATE");
    if (!birth || !sampling)
        return std::nullopt;
    const auto days = (std::chrono::sys_days{*sampling} - std::chrono::sys_days{*birth}).count();
    if (days < 0)
        return std::nullopt;
    return static_cast<int>(days);
}

bool albQAboveAgeLimit(std::optional<double> samplingAge, std::string_view ageText, double albQ) {
    if (samplingAge)
        return albQ > altersfaktor(*samplingAge, kLumbarFactor);
    return Alb_CheckColor(ageText, albQ);
}

bool albQAboveAgeLimit(const Record& record) {
    return albQAboveAgeLimit(samplingAge(record), record.asString("AGE"), record.asDouble("ALB_Q"));
}

std::string diagramAgeText(const Record& record, std::string_view ageBoxText, char decimalSeparator) {
    const auto age = samplingAge(record);
    if (!age)
        return std::string(ageBoxText);
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, *age, std::chars_format::fixed, 6).ptr;
    std::string out(text, end);
    for (char& c : out)
        if (c == '.')
            c = decimalSeparator;
    return out;
}

Date localToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return Date{std::chrono::year{local.tm_year + 1900}, std::chrono::month{unsigned(local.tm_mon + 1)},
                std::chrono::day{unsigned(local.tm_mday)}};
}

std::optional<std::string> dateRefusal(const Record& record, FieldName field, Date date, Date today) {
    const bool birth = field == FieldName("Geburtsdatum");
    const std::string what = (birth ? "the birth date " : "the sampling date ") + formatDate(date);
    if (date.year() < std::chrono::year{kFirstDateYear})
        return what + " lies before " + std::to_string(kFirstDateYear);
    if (date > today)
        return what + " lies after today";
    if (birth) {
        if (const auto sampling = dateOf(record, "SAMPLE_DATE"); sampling && date > *sampling)
            return what + " lies after the sampling date " + formatDate(*sampling);
    } else if (const auto born = dateOf(record, "Geburtsdatum"); born && date < *born) {
        return what + " lies before the birth date " + formatDate(*born);
    }
    return std::nullopt;
}

std::optional<DateRefusal> recordDateRefusal(const Record& record, Date today) {
    // Each date on its own first, so a birth date in the future is named as such.
    for (const FieldName field : {FieldName("Geburtsdatum"), FieldName("SAMPLE_DATE")})
        if (const auto date = dateOf(record, field))
            if (auto why = dateRefusal(Record(), field, *date, today))
                return DateRefusal{field, std::move(*why)};
    if (const auto sampling = dateOf(record, "SAMPLE_DATE"))
        if (auto why = dateRefusal(record, "SAMPLE_DATE", *sampling, today))
            return DateRefusal{"SAMPLE_DATE", std::move(*why)};
    return std::nullopt;
}

} // namespace csf
