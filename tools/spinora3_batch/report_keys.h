// SPDX-License-Identifier: GPL-3.0-or-later
// The report's indices and interpretation of a record's derivation, as the JSON keys printed
// after "ALB_Q_above_age_limit".
#pragma once

#include "csf_app/calc/record_derivation.h"

#include <nlohmann/json.hpp>

namespace batch {

// Adds KAPPA_INDEX, KAPPA_INDEX_raised, KAPPA_CUTOFF, IGG_INDEX, IGG_INDEX_raised, INTRATHECAL,
// BARRIER, MRZ_REACTION (true, false, "not conclusive", or null when none of the measles,
// rubella and VZV indices was computed), BLOOD_SUSPECTED and INTERPRETATION.
void addReportKeys(nlohmann::ordered_json& out, const csf::RecordDerivation& derivation);

// The kappa cut-off of a command-line value: a positive number with a decimal point.
double kappaCutoffFromText(std::string_view text);

} // namespace batch
