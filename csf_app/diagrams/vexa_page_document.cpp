// The CSF app's VEXA page document from its stored template.
#include "vexa_page_document.h"

#include "igx_document.h"
#include "spinora3_resources.h"
#include "vexa_page.h"

namespace csf {

std::string Show_VEXA_Diagram(std::string_view vexaQText, std::string_view albQText, char decimalSeparator) {
    return vexa::Show_VEXA_Diagram(spinora3_resources().get("VEXA"), vexaQText, albQText, decimalSeparator,
                                   Marker_Size, Marker_Kind);
}

} // namespace csf
