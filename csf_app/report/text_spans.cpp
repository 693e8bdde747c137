// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/report/text_spans.h"

#include <regex>
#include <string>

namespace report {

namespace {

std::vector<Span> matches(std::string_view text, const std::regex& pattern) {
    std::vector<Span> spans;
    const std::string owned(text);
    for (auto it = std::sregex_iterator(owned.begin(), owned.end(), pattern); it != std::sregex_iterator();
         ++it)
        spans.push_back({static_cast<std::size_t>(it->position()),
                         static_cast<std::size_t>(it->position() + it->length())});
    return spans;
}

} // namespace

std::vector<Span> unbreakableSpans(std::string_view text) {
    // Bytes of UTF-8: "×" and "⁻³" are sequences, never inside a bracket expression.
    static const std::regex kSpan("(?:[0-9][0-9.]* )?× 10⁻³"
                                  "|[0-9][0-9.]* ?(?:%|mg/l|g/l|mmol/l|/µl|years?|months?|days?)"
                                  "|[^ \\n(]*[^ \\n(/-][-/][^ \\n]+");
    return matches(text, kSpan);
}

std::vector<Span> italicSpans(std::string_view text) {
    static const std::regex kSpecies("T\\. pallidum");
    return matches(text, kSpecies);
}

} // namespace report
