// SPDX-License-Identifier: GPL-3.0-or-later
// What a laboratory message says about one sample, whatever its format (HL7 v2 or FHIR): the
// patient, the sampling date and each result as written, before any matching or conversion.
#pragma once

#include "csf_app/calc/record.h"

#include <optional>
#include <string>
#include <vector>

namespace interchange {

// One result as the message gives it.
struct LabObservation {
    std::string where;  // position for messages, "OBX 3" or "entry 4"
    std::string system; // coding system as written ("LN", "http://loinc.org", a local name)
    std::string code;
    std::string name;       // the message's own name of the test
    std::string value;      // the value text ("220", "<0.5", "n.d.")
    bool numeric = true;    // false when the message gives the value as text (HL7 ST/TX/FT, valueString)
    std::string unit;       // unit as written, UCUM expected
    bool withdrawn = false; // the message marks it cancelled, deleted or entered in error
};

struct LabMessage {
    std::string format;    // "HL7 v2" or "FHIR R4"
    std::string patientId; // first patient identifier
    std::string familyName, givenName;
    std::optional<csf::Date> birthDate;
    std::optional<csf::Date> samplingDate;
    std::vector<LabObservation> observations;
};

// Takes the sampling date a part of the message gives (nothing for none). Throws InterchangeError
// naming `where` when an earlier part gave another: one message must hold one sample.
void takeSamplingDate(LabMessage& message, std::optional<csf::Date> date, const std::string& where);

} // namespace interchange
