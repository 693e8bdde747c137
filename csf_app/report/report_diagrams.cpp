// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/report/report_diagrams.h"

#include "csf_app/diagrams/igx_document.h"
#include "csf_app/diagrams/vexa_page_document.h"

#include <utility>

namespace report {

std::string igxDocumentOf(const csf::RecordDerivation& derivation) {
    return csf::Bilde_IgX_Grafik(derivation.igx).text;
}

std::string vexaDocumentOf(const csf::RecordDerivation& derivation) {
    return csf::Show_VEXA_Diagram(derivation.vexa);
}

DiagramDocuments reportDiagrams(const csf::RecordDerivation& derivation) {
    std::string igx = igxDocumentOf(derivation);
    // The panels' template writes its lowest axis label with a decimal comma; the report writes
    // every number with a point, as its tables do.
    static constexpr std::string_view kCommaLabel = ">0,5<";
    for (std::size_t at = igx.find(kCommaLabel); at != std::string::npos; at = igx.find(kCommaLabel, at))
        igx.replace(at, kCommaLabel.size(), ">0.5<");
    return {std::move(igx), vexaDocumentOf(derivation)};
}

} // namespace report
