// SPDX-License-Identifier: GPL-3.0-or-later
// The printable report of a recalculated record, written as a PDF file.
#pragma once

#include "csf_app/calc/record_derivation.h"
#include "tools/spinora3_batch/spinora3_batch_options.h"

namespace batch {

// Writes options.report (nothing when it is empty) with the kappa cut-off of the options and
// no laboratory header.
void writeReportFile(const csf::RecordDerivation& derivation, const Options& options);

} // namespace batch
