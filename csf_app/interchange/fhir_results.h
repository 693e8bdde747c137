// SPDX-License-Identifier: GPL-3.0-or-later
// FHIR R4 JSON: reading the patient, the sampling date and the results of a Bundle (or of a
// single Observation), and writing a finding as a Bundle of a Patient, a DiagnosticReport with
// the PDF report as presentedForm, and one Observation per value.
#pragma once

#include "csf_app/interchange/export_values.h"
#include "csf_app/interchange/lab_message.h"

#include <string>
#include <string_view>

namespace interchange {

inline constexpr std::size_t kMaxFhirBytes = 16u << 20;

// Throws InterchangeError for text that is not JSON, not a Bundle or Observation, a resource of
// the wrong shape (the message names the entry and element), more than one patient, or
// results of different sampling dates.
LabMessage readFhirResults(std::string_view text);

// Resource ids are made from `idSeed` (any text, a new one for every message), so that the
// same finding sent twice is two messages.
std::string writeFhirResults(const FindingExport& finding, std::string_view idSeed);

} // namespace interchange
