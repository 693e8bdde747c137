// SPDX-License-Identifier: GPL-3.0-or-later
// The age the albumin limit and the diagram's age line use. When the record holds both the
// date of birth (Geburtsdatum) and the sampling date (SAMPLE_DATE), it is the age at sampling
// in years with fractions, so the limits of the first months of life apply; otherwise it is
// the typed age in whole years (AGE), read as the age box is read.
#pragma once

#include "csf_app/calc/record.h"

#include <optional>
#include <string>
#include <string_view>

namespace csf {

// Years from birth to sampling: the completed years plus the days since the last birthday
// divided by the days from that birthday to the next (a birthday on 29 February falls on
// 28 February in other years). Nothing when sampling lies before birth.
std::optional<double> ageInYears(Date birth, Date sampling);

// The completed years from birth to sampling; nothing when sampling lies before birth.
std::optional<int> completedYears(Date birth, Date sampling);

// The age at sampling from the two dates; nothing when either is missing or sampling lies
// before birth. A sample taken on the day of birth counts as one day old, so it is judged by
// the newborn's limit and not as a record without an age.
std::optional<double> samplingAge(std::optional<Date> birth, std::optional<Date> sampling);
// The same from the record's Geburtsdatum and SAMPLE_DATE.
std::optional<double> samplingAge(const Record& record);

// Whole days from birth to sampling (0 on the day of birth); nothing when either date is
// missing or sampling lies before birth. The norms of the first weeks of life are set in days.
std::optional<int> samplingAgeDays(const Record& record);

// True (red) when there is an age and albQ lies above altersfaktor of it; a quotient equal to
// the limit stays black. The age at sampling when there is one, else the check of the typed
// age text (Alb_CheckColor).
bool albQAboveAgeLimit(std::optional<double> samplingAge, std::string_view ageText, double albQ);
// The same for the record's ALB_Q, its dates and its AGE.
bool albQAboveAgeLimit(const Record& record);

// The age text the Ig(X) diagram reads: the age at sampling written with the decimal separator
// when both dates are present, otherwise the age box's text as it is.
std::string diagramAgeText(const Record& record, std::string_view ageBoxText, char decimalSeparator);

// The earliest year of a birth or sampling date.
inline constexpr int kFirstDateYear = 1900;

// Today's date in local time.
Date localToday();

// Why `date` cannot become the record's birth date (Geburtsdatum) or sampling date
// (SAMPLE_DATE), judged against the record's other date and today: a year before 1900, a date
// after today, a sampling date before the birth date (or a birth date after the sampling date).
// Nothing when it can.
std::optional<std::string> dateRefusal(const Record& record, FieldName field, Date date, Date today);

struct DateRefusal {
    FieldName field;
    std::string reason;
};
// The first refusal of the record's own two dates: each against 1900 and today, then the
// sampling date against the birth date; nothing when both are empty or acceptable.
std::optional<DateRefusal> recordDateRefusal(const Record& record, Date today);

} // namespace csf
