// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/grid_rules.h"

#include "ascii_text/ascii_case.h"
#include "cohort_stats/core/row_recalc.h"
#include "cohort_stats/core/text_rules.h"
#include "cohort_stats/core/vexa_formulas.h"

#include <algorithm>
#include <array>

namespace cohort {

namespace {

constexpr std::array<std::string_view, 6> kValueFields{"ALB (Q)",  "ALB (CSF)",  "ALB (Ser)",
                                                       "VEXA (Q)", "VEXA (CSF)", "VEXA (Ser)"};

bool isField(std::string_view field, std::string_view name) {
    return ascii::equalsIgnoringCase(field, name);
}

} // namespace

bool JvDBGrid1ColExit(CohortRow& row, std::string_view field, bool editing, bool changed) {
    if (!editing) {
        return false;
    }
    if (isField(field, "ALB (CSF)") || isField(field, "ALB (Ser)")) {
        row.setReal("ALB (Q)", Quot_Alb(row.real("ALB (CSF)"), row.real("ALB (Ser)"), row.real("ALB (Q)")));
    } else if (isField(field, "ALB (Q)") && changed) {
        row.setReal("ALB (CSF)", 0);
        row.setReal("ALB (Ser)", 0);
    }
    if (std::none_of(kValueFields.begin(), kValueFields.end(),
                     [&](std::string_view name) { return isField(field, name); })) {
        return false;
    }
    row.setReal("VEXA (Q)", Quot_VEXA(row.real("VEXA (CSF)"), row.real("VEXA (Ser)"), row.real("VEXA (Q)")));
    storeDerivedValues(row, row.real("ALB (Q)"));
    return true;
}

} // namespace cohort
