// SPDX-License-Identifier: GPL-3.0-or-later
// A patient record as a JSON object: field names as keys (any case in, table spelling
// out), null for an empty field.
#pragma once

#include "csf_app/calc/record.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace batch {

// Input that cannot be read as a patient record; the message names the key or position.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text of the record file, or of standard input for "-".
std::string readInputText(const std::string& path);

csf::Record recordFromJson(const std::string& text);

// Every field in stored order, then "ALB_Q_above_age_limit".
nlohmann::ordered_json recordToJson(const csf::Record& record, bool albQAboveAgeLimit);

} // namespace batch
