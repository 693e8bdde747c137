// The VEXA page of the CSF app: template plus the current patient's symbol.
#include "vexa_page.h"

#include "vexa_numbers.h"
#include "vexa_show_point.h"

namespace vexa {

namespace {
constexpr double Smallest_Quotient = 0.01;
}

std::string Show_VEXA_Diagram(std::string_view templateText, std::string_view vexaQText,
                              std::string_view albQText, char decimalSeparator, int pgr_a, int Ptyp_a) {
    std::string text(templateText);
    if (!text.empty() && text.back() != '\n')
        text += "\r\n";
    const double qVexa = Box_Number(vexaQText, decimalSeparator);
    const double qAlb = Box_Number(albQText, decimalSeparator);
    if (qVexa >= Smallest_Quotient && qAlb >= Smallest_Quotient)
        text.append(ShowPoint(qVexa, qAlb, pgr_a * 10, Ptyp_a, Filled_Style, true)).append("\r\n");
    text.append("</svg>\r\n");
    return text;
}

} // namespace vexa
