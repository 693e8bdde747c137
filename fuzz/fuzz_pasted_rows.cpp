// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as text pasted into the cohort grid (PastedRows): headings, cells read as typed, rows
// judged as imported. Beyond not failing: every refused line is counted and at most ten are named,
// each in a bounded line; every row taken has an identification that shows a character and both
// quotients; the rows taken and refused never outnumber the lines.
#include "cohort_stats/core/field_schema.h"
#include "cohort_stats/core/group_names.h"
#include "cohort_stats/core/pasted_rows.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte picks the digit grouping of the locale and where the shown columns start.
    const auto grouping = (data[0] & 1) != 0 ? typed::DigitGrouping::Point : typed::DigitGrouping::Other;
    std::vector<std::size_t> columns;
    for (std::size_t field = cohort::fields::active + (data[0] >> 1) % 4; field < cohort::kFirstHiddenField;
         ++field)
        columns.push_back(field);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const cohort::PastedRows pasted = cohort::readPastedRows(text, columns, grouping);
    const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (pasted.refused.size() > cohort::kRefusedRowsNamed ||
        pasted.refused.size() != std::min(pasted.refusedCount, cohort::kRefusedRowsNamed) ||
        pasted.rows.size() + pasted.refusedCount > lines)
        __builtin_trap();
    for (const std::string& refusal : pasted.refused)
        if (refusal.size() > 400)
            __builtin_trap();
    for (const cohort::CohortRow& row : pasted.rows) {
        if (!cohort::hasVisibleCharacter(row.text(cohort::fields::ID)) ||
            !(row.real(cohort::fields::ALB_Q) > 0.01) || !(row.real(cohort::fields::VEXA_Q) > 0.01) ||
            !row.isEmpty(cohort::fields::Nr))
            __builtin_trap();
    }
    return 0;
}
