// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/report/report_diagrams.h"

#include "csf_app/calc/number_boxes.h"
#include "csf_app/calc/report_numbers.h"
#include "csf_app/calc/sampling_age.h"
#include "csf_app/diagrams/igx_document.h"
#include "csf_app/diagrams/vexa_page_document.h"

#include <utility>

namespace report {

namespace {

constexpr char kDecimalPoint = '.';

// The text of the number box that shows the field: its value held in the box's range, with
// the box's decimals; empty for an empty field.
std::string boxText(const csf::Record& record, csf::FieldName field, const csf::BoxRange& box) {
    if (record.isEmpty(field))
        return {};
    return csf::fixedText(box.hold(record.asDouble(field)), box.decimals);
}

} // namespace

std::string igxDocumentOf(const csf::Record& record) {
    const std::string alb = boxText(record, "ALB_Q", csf::kQuotientBox);
    const std::string igg = boxText(record, "IGG_Q", csf::kQuotientBox);
    const std::string iga = boxText(record, "IGA_Q", csf::kQuotientBox);
    const std::string igm = boxText(record, "IGM_Q", csf::kQuotientBox);
    const std::string age = csf::diagramAgeText(record, boxText(record, "AGE", csf::kAgeBox), kDecimalPoint);
    return csf::igxDiagramDocument({alb, igg, iga, igm, age}, kDecimalPoint).text;
}

std::string vexaDocumentOf(const csf::Record& record) {
    return csf::vexaDiagramDocument(boxText(record, "VEXA_Q", csf::kVexaQuotientBox),
                                    boxText(record, "ALB_Q", csf::kQuotientBox), kDecimalPoint);
}

DiagramDocuments reportDiagrams(const csf::Record& record) {
    std::string igx = igxDocumentOf(record);
    // The panels' template writes its lowest axis label with a decimal comma; the report writes
    // every number with a point, as its tables do.
    static constexpr std::string_view kCommaLabel = ">0,5<";
    for (std::size_t at = igx.find(kCommaLabel); at != std::string::npos; at = igx.find(kCommaLabel, at))
        igx.replace(at, kCommaLabel.size(), ">0.5<");
    return {std::move(igx), vexaDocumentOf(record)};
}

} // namespace report
