// SPDX-License-Identifier: GPL-3.0-or-later
// The laboratory files of spinora3-batch: a result message read into a record (--import) and
// the finding written as HL7 v2 or FHIR (--export-hl7, --export-fhir).
#pragma once

#include "csf_app/calc/record_derivation.h"
#include "csf_app/interchange/result_import.h"
#include "tools/spinora3_batch/spinora3_batch_options.h"

#include <nlohmann/json.hpp>

namespace batch {

// The import plan of the message file (HL7 v2 unless it begins with "{"), with the local codes
// of the --code-map file. Throws InputError for an unreadable file or a message that cannot
// be used.
interchange::ImportPlan importMessage(const Options& options);

// The "IMPORT" key: the format, the values taken and those refused with the reason.
nlohmann::ordered_json importJson(const interchange::ImportPlan& plan);

// Writes the exports the options name from the record's derivation, with the PDF report embedded.
void writeExports(const csf::RecordDerivation& derivation, const Options& options);

} // namespace batch
