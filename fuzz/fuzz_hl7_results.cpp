// SPDX-License-Identifier: GPL-3.0-or-later
// The HL7 v2 result reader and the import plan on any bytes: a message is read or refused with
// an InterchangeError, nothing else escapes. And escaping any text for a field and reading it
// back gives the text again.
#include "csf_app/interchange/hl7_message.h"
#include "csf_app/interchange/hl7_results.h"
#include "csf_app/interchange/interchange_error.h"
#include "csf_app/interchange/result_import.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        interchange::planImport(interchange::readHl7Results(text), {});
    } catch (const interchange::InterchangeError&) {
    }
    if (interchange::hl7Unescape(interchange::hl7Escape(text), {}) != text)
        std::abort();
    return 0;
}
