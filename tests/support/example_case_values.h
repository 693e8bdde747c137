// SPDX-License-Identifier: GPL-3.0-or-later
// The five built-in example cases as test input, and the values the recalculation derives
// from them.
#pragma once

#include "csf_app/calc/example_record.h"

#include <array>
#include <optional>
#include <string_view>

namespace csf::test {

const std::array<Tbeispiel_record, 5>& exampleCases();

struct ExpectedQuotients {
    double ALB_Q, IGG_Q, IGA_Q, IGM_Q, VEXA_Q, IGG_LIM, IGM_LIM;
};
const std::array<ExpectedQuotients, 5>& expectedQuotients();

struct ExpectedIndex {
    std::string_view key;
    std::optional<double> ai; // none: no index written
    char cls;                 // 'n', 'b', 'p'
};
// Per case: MEASLES, RUBELLA, VZV, HSV, Borrelia_IgG, Borrelia_IgM.
const std::array<std::array<ExpectedIndex, 6>, 5>& expectedIndices();

} // namespace csf::test
