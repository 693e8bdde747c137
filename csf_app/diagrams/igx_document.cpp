// SPDX-License-Identifier: GPL-3.0-or-later
// Assembly of the Ig(X) Sorelgram document.
#include "csf_app/diagrams/igx_document.h"

#include "csf_app/calc/reference_curves.h"
#include "csf_app/diagrams/igx_curves.h"
#include "resources/spinora3/spinora3_resources.h"
#include "vexa_diagram/vexa_numbers.h"

namespace csf {

IgxDocument Bilde_IgX_Grafik(std::string_view templateText, const IgxBoxes& boxes, char decimalSeparator) {
    auto number = [decimalSeparator](std::string_view text) {
        return vexa::boxNumber(text, decimalSeparator);
    };
    return Bilde_IgX_Grafik(templateText,
                            IgxInputs{number(boxes.Alb_Q), number(boxes.IgG_Q), number(boxes.IgA_Q),
                                      number(boxes.IgM_Q), number(boxes.Alter)});
}

IgxDocument Bilde_IgX_Grafik(std::string_view templateText, const IgxInputs& inputs) {
    IgxDocument doc;
    doc.qal_a = inputs.albQ;
    doc.QG_a = inputs.iggQ;
    doc.QA_a = inputs.igaQ;
    doc.qm_a = inputs.igmQ;
    doc.Ptyp_a = kMarkerKind;
    doc.pgr_a = kMarkerSize;
    const double age = heldAge(inputs.age);

    const std::string curves =
        Zeichne_Kurven(age, doc.qal_a, doc.QG_a, doc.QA_a, doc.qm_a, doc.pgr_a, doc.Ptyp_a);
    doc.text.reserve(templateText.size() + curves.size() + 16);
    doc.text.append(templateText);
    if (!doc.text.empty() && doc.text.back() != '\n')
        doc.text += "\r\n";
    doc.text.append(curves).append("\r\n</svg>  \r\n");
    return doc;
}

IgxDocument Bilde_IgX_Grafik(const IgxBoxes& boxes, char decimalSeparator) {
    return Bilde_IgX_Grafik(spinora3Resources().get("Diagram"), boxes, decimalSeparator);
}

IgxDocument Bilde_IgX_Grafik(const IgxInputs& inputs) {
    return Bilde_IgX_Grafik(spinora3Resources().get("Diagram"), inputs);
}

} // namespace csf
