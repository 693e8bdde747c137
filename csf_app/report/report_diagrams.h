// SPDX-License-Identifier: GPL-3.0-or-later
// The two diagrams of a record for the report: the Ig(X) Sorelgram and the VEXA page, built
// from the record's values as the entry page's boxes show them.
#pragma once

#include "csf_app/calc/record.h"

#include <string>

namespace report {

struct DiagramDocuments {
    std::string igx;  // SVG text of the Ig(X) Sorelgram
    std::string vexa; // SVG text of the VEXA page with the patient's symbol
};

DiagramDocuments reportDiagrams(const csf::Record& record);
// Each of the two alone; the VEXA page carries the marker of the Ig(X) build (size 50 x 10).
std::string igxDocumentOf(const csf::Record& record);
std::string vexaDocumentOf(const csf::Record& record);

} // namespace report
