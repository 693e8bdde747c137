// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/diagrams/diagram_description.h"

#include <gtest/gtest.h>

namespace {

TEST(DiagramDescription, NamesEachQuotientWithTheLimitItIsJudgedAgainst) {
    EXPECT_EQ(csf::igxDescription(4.8, 6.5, 0, 0, '.'),
              "QAlb 4.8, QIgG 6.5 above the limit 3.31, QIgA not given, QIgM not given");
    EXPECT_EQ(csf::igxDescription(4.8, 2.5, 0, 0, ','),
              "QAlb 4,8, QIgG 2,5 within the limit 3,31, QIgA not given, QIgM not given");
    EXPECT_EQ(csf::vexaDescription(21.25, 4.8, ','), "QAlb 4,8, QVEXA 21,2");
    EXPECT_EQ(csf::vexaDescription(0, 0, '.'), "QAlb not given, QVEXA not given");
}

} // namespace
