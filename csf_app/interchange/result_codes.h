// SPDX-License-Identifier: GPL-3.0-or-later
// Which record field a laboratory result fills: the values a laboratory measures, each with
// its LOINC code where one is established for it, its unit in the program and the range of its
// box; the program's own code system for values without a LOINC code; and the laboratory's
// local codes from the [import] section of the settings.
#pragma once

#include "csf_app/calc/record.h"
#include "csf_app/interchange/lab_message.h"

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace interchange {

// Coding systems as FHIR and HL7 v2 name them. The program's own codes are the record's field
// names (and, for values it derives, the names of ownDerivedCodes()); "99SP3" follows HL7's
// rule that local coding systems begin with 99.
inline constexpr std::string_view kLoincUri = "http://loinc.org";
inline constexpr std::string_view kLoincHl7 = "LN";
inline constexpr std::string_view kOwnCodesUri = "urn:spinora3:csf-values";
inline constexpr std::string_view kOwnCodesHl7 = "99SP3";
inline constexpr std::string_view kUcumUri = "http://unitsofmeasure.org";

// What a value measures, which decides the units it may come in.
enum class UnitKind {
    Mass,       // mass concentration (mg/L or g/L in the program)
    Substance,  // substance concentration (mmol/L)
    CellNumber, // cells per volume (/uL)
    Quotient,   // CSF/serum quotient × 10³ (10*-3)
    Years,      // age in years (a)
};

// A value the laboratory measures or the user types.
struct TypedField {
    csf::FieldName field;
    std::string_view loinc; // "" when no LOINC code is used for it
    std::string_view text;  // what it is, for people
    UnitKind kind;
    std::string_view unit; // UCUM unit of the record field
    double maximum;        // top of its box's range
};

// Every typed field that a message can fill, in the order of the entry page, then the
// antibody quotients.
std::span<const TypedField> typedFields();
const TypedField* typedField(csf::FieldName field);

// The codes of the values the program derives and exports, which an import never takes.
bool isOwnDerivedCode(std::string_view code);
// The LOINC code used on export for a derived value of the program's own code ("" for none).
std::string_view derivedLoinc(std::string_view ownCode);

// The laboratory's own codes: code → field, read from the [import] section of an INI text
// (lines "CODE=FIELD"; "#" or ";" begin a comment). Throws InterchangeError naming the line
// for a field that does not exist or cannot be imported, or a code given twice.
class CodeMap {
public:
    static CodeMap fromSettingsText(std::string_view iniText);

    const TypedField* find(std::string_view code) const;
    bool empty() const { return fields_.empty(); }

private:
    std::map<std::string, const TypedField*, std::less<>> fields_;
};

// How a result's code was matched.
struct CodeMatch {
    const TypedField* field = nullptr; // nullptr: not taken
    std::string how;                   // "LOINC 1746-7", "local code ALB1", "own code ALB_C"
    bool derived = false;              // an own code of a value the program derives
};

// The field a result names: by the laboratory's mapping first (whatever its coding system),
// then by LOINC, then by the program's own codes.
CodeMatch matchCode(const LabObservation& observation, const CodeMap& localCodes);

} // namespace interchange
