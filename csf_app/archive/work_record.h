// SPDX-License-Identifier: GPL-3.0-or-later
// The work record as one patient: whether it holds values a person entered, how it is emptied
// for the next patient, and when a new name typed over it names another patient.
#pragma once

#include "csf_app/calc/record.h"

#include <string_view>

namespace csf {

// Whether the record holds a value beyond its bookkeeping (record number, key, kind, remarks)
// and beyond a label the archive gave it: a value, a date, an antibody result, or a name that is
// more than the count-based label of digits an unnamed record receives when it is stored.
bool holdsEnteredValues(const Record& record);
// Whether a name is one a person gave: not blank and not the count-based label of digits.
bool isPatientName(std::string_view name);
// The record emptied for the next patient: only its key, kind and record number stay.
Record emptiedForNextPatient(const Record& record);
// How many antibody-specific quotients the record holds (each counts when above 0.01).
int antibodyResultCount(const Record& record);
// Whether `typed`, written over the record's name, names another patient whose values would mix
// with this one's: the record holds values beyond its name, its name is a real name (not empty
// and not a count-based label) and the typed name is another one (not only in case or blanks).
bool namesAnotherPatient(const Record& record, std::string_view typed);

} // namespace csf
