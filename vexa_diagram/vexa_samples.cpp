// Sample symbols of the statistics program, one per active row.
#include "vexa_samples.h"

#include "vexa_document.h"
#include "vexa_numbers.h"
#include "vexa_show_point.h"

#include <algorithm>

namespace vexa {

namespace {
constexpr int Smallest_Size = 200;
}

Sample_Symbols Build_Sample_Symbols(std::span<const Sample> samples, char decimalSeparator) {
    constexpr std::size_t Typical_Symbol_Bytes = 140;
    Sample_Symbols result;
    result.points.reserve(samples.size() * Typical_Symbol_Bytes);
    for (const Sample& s : samples) {
        if (!s.active)
            continue;
        const int art = std::max(s.art, 0);
        const int size = std::max(s.size, Smallest_Size);
        if (s.qAlb > 0 && s.qVexa > 0) {
            Append_ShowPoint(result.points, s.qVexa, s.qAlb, size, art, Filled_Style, false);
            result.points += "\r\n";
        } else {
            result.messages.push_back("Quotient Fehler QAlb :" + General_Number(s.qAlb, decimalSeparator) +
                                      " QK " + General_Number(s.qVexa, decimalSeparator) +
                                      " Ident = " + s.ident);
        }
    }
    return result;
}

Sorelgram Build_Sorelgram(std::span<const Sample> samples, char decimalSeparator) {
    Sample_Symbols symbols = Build_Sample_Symbols(samples, decimalSeparator);
    return {Sorelgram_Text(symbols.points), std::move(symbols.messages)};
}

} // namespace vexa
