// SPDX-License-Identifier: GPL-3.0-or-later
// What an import of a laboratory message would do, worked out before anything is stored: each
// result taken (converted into the field's unit where needed) or refused with the reason, the
// new record it gives, and how it stands to the record on the screen.
#pragma once

#include "csf_app/calc/record.h"
#include "csf_app/interchange/lab_message.h"
#include "csf_app/interchange/result_codes.h"

#include <string>
#include <vector>

namespace interchange {

struct TakenValue {
    csf::FieldName field;
    std::string text;  // the field, for people
    std::string given; // value and unit as the message gives them
    double value = 0;  // in the field's unit
    std::string unit;  // the field's unit
    bool converted = false;
    std::string how; // how the code was matched
};

struct RefusedValue {
    std::string where; // "OBX 4", "entry 2"
    std::string given; // code, value and unit as the message gives them
    std::string reason;
};

struct ImportPlan {
    LabMessage message;
    std::vector<TakenValue> taken;
    std::vector<RefusedValue> refused;
    // A new record with the patient, the dates and the taken values (nothing else set). NAME is
    // the patient identifier, or the name when the message gives no identifier. The age comes
    // from the two dates (the age at sampling), or from an age result.
    csf::Record record;
};

// Matches and converts every result. Throws InterchangeError when the message as a whole
// cannot be used: no result taken, or a birth or sampling date that cannot be right.
ImportPlan planImport(LabMessage message, const CodeMap& localCodes);

// How the import stands to the record shown.
enum class ShownMatch {
    NewPatient, // another patient or another sample: the import opens as a new record
    SameSample, // the same patient and sampling date: old and new are shown side by side
};

struct FieldChange {
    csf::FieldName field;
    csf::Value shown, incoming;
};

struct ShownComparison {
    ShownMatch match = ShownMatch::NewPatient;
    std::vector<FieldChange> changes; // for SameSample: every taken field, changed or not
};

// Compares with the shown record. Throws InterchangeError when the patient identifier is the
// shown record's but the birth date differs: one of the two is wrong, and nothing is stored.
ShownComparison compareWithShown(const ImportPlan& plan, const csf::Record& shown);

// The shown record with the taken values put in (for an import confirmed side by side).
csf::Record mergeIntoShown(const ImportPlan& plan, const csf::Record& shown);

} // namespace interchange
