// SPDX-License-Identifier: GPL-3.0-or-later
// HL7 v2.5 ORU^R01 result messages: reading the patient, the sampling date and the results of
// one message, and writing a finding as one (one OBX per value, the PDF report as ED).
#pragma once

#include "csf_app/interchange/export_values.h"
#include "csf_app/interchange/lab_message.h"

#include <string>
#include <string_view>

namespace interchange {

// Throws InterchangeError for a message that is not one ORU^R01 with its segments in order
// (MSH, PID, then OBR each followed by its OBX), a truncated or oversized one, or bad dates.
LabMessage readHl7Results(std::string_view text);

struct Hl7Header {
    std::string timestamp; // MSH-7, YYYYMMDDHHMMSS
    std::string controlId; // MSH-10
    std::string sendingFacility, receivingApplication, receivingFacility;
};

// The message, segments ending in CR, in UTF-8.
std::string writeHl7Results(const FindingExport& finding, const Hl7Header& header);

} // namespace interchange
