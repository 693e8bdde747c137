// SPDX-License-Identifier: GPL-3.0-or-later
// The two diagrams of a record for the report: the Ig(X) Sorelgram and the VEXA page, drawn from
// the derivation's diagram inputs as the window draws them.
#pragma once

#include "csf_app/calc/record_derivation.h"

#include <string>

namespace report {

struct DiagramDocuments {
    std::string igx;  // SVG text of the Ig(X) Sorelgram
    std::string vexa; // SVG text of the VEXA page with the patient's symbol
};

DiagramDocuments reportDiagrams(const csf::RecordDerivation& derivation);
// Each of the two alone; the VEXA page carries the marker of the Ig(X) build (size 50 x 10).
std::string igxDocumentOf(const csf::RecordDerivation& derivation);
std::string vexaDocumentOf(const csf::RecordDerivation& derivation);

} // namespace report
