// SPDX-License-Identifier: GPL-3.0-or-later
// The FHIR R4 result reader and the import plan on any bytes: a message is read or refused with
// an InterchangeError, nothing else escapes.
#include "csf_app/interchange/fhir_results.h"
#include "csf_app/interchange/interchange_error.h"
#include "csf_app/interchange/result_import.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        interchange::planImport(interchange::readFhirResults(text), {});
    } catch (const interchange::InterchangeError&) {
    }
    return 0;
}
