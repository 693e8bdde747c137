// SPDX-License-Identifier: GPL-3.0-or-later
// The template row "Example A" (albumin 148 mg/l and 47.4 g/l, VEXA 0.8 and 11.89 mg/l) and the
// values every recalculation must store for it.
#pragma once

#include "cohort_stats/core/cohort_row.h"

#include <gtest/gtest.h>

namespace cohort::testing {

struct StoredValue {
    const char* field;
    double value;
};

inline constexpr StoredValue kExampleADerived[] = {
    {"ALB (Q)", 3.1},    {"VEXA (Q)", 67.2},  {"Q LIM", 13.15},           {"Q MEAN", 7.88},
    {"VEXA LOC", 0.643}, {"VEXA IF", 80.339}, {"VEXA Loc (mean)", 0.705}, {"VEXA IF (mean)", 88.166},
};

// Every derived field of `row` holds the value of the template row (and is not empty).
inline void expectExampleADerived(const CohortRow& row) {
    for (const StoredValue& expected : kExampleADerived) {
        EXPECT_FALSE(row.isEmpty(expected.field)) << expected.field;
        EXPECT_EQ(row.real(expected.field), expected.value) << expected.field;
    }
}

} // namespace cohort::testing
