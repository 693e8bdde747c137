// SPDX-License-Identifier: GPL-3.0-or-later
// The age of a record in words, as the window and the report say it: the age at sampling as a
// person reads it ("41 days", "2 months", "52 years"), and which age the albumin limit was taken
// at when that is not plain from the boxes (the dates outranking a typed age, no age at all).
#pragma once

#include "csf_app/calc/record.h"

#include <string>

namespace csf {

// "41 days", "2 months", "52 years": days below 60 days, months below 2 years, else the completed
// years. Sampling must not lie before birth.
std::string samplingAgeText(Date birth, Date sampling);

// The age at sampling as written after "Age at sampling": "36 years", and when the record holds
// another typed age "36 years (from the dates; typed age 34 not used)"; empty without both dates.
std::string samplingAgeValue(const Record& record);

// What the window says beside the dates about the age the limits use:
//   "Age at sampling: 41 days"                                         both dates
//   "Age at sampling: 36 years (from the dates; typed age 34 not used)" both dates and another typed age
//   "No age (a typed 0 counts as none): the adult limit 8 × 10⁻³ applies"  an albumin quotient, but
//                                                  neither dates nor a typed age above 0
// Empty when the typed age is the one used, and without an albumin quotient to judge.
std::string ageStatement(const Record& record);

} // namespace csf
