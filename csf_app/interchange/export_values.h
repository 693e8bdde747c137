// SPDX-License-Identifier: GPL-3.0-or-later
// The values a finding sends back to the laboratory, in report order: every measured or typed
// value of the record, then what the program derives from it (quotients, limits, fractions,
// local amounts, indices, classes, barrier, MRZ reaction, interpretation). All of it comes from
// the one derivation of the record, so the message says what the window and the report show.
#pragma once

#include "csf_app/calc/record_derivation.h"

#include <optional>
#include <string>
#include <vector>

namespace interchange {

struct ExportValue {
    std::string code;
    bool loinc = false; // LOINC, else the program's own code system
    std::string text;   // what it is, for people
    std::optional<double> number;
    std::string valueText; // the value when it is a text (number empty)
    std::string unit;      // UCUM, for numbers

    bool operator==(const ExportValue&) const = default;
};

// The patient, the sample and the values of a finding.
struct FindingExport {
    std::string patientId; // the record's NAME
    std::optional<csf::Date> birthDate, samplingDate;
    bool validated = false; // records are not validated yet: every finding goes out as preliminary
    std::vector<ExportValue> values;
    std::string reportPdf; // the PDF report's bytes, empty for none
};

FindingExport findingExport(const csf::RecordDerivation& derivation, std::string reportPdf = {});

} // namespace interchange
