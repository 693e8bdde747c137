// SPDX-License-Identifier: GPL-3.0-or-later
// Scale factors and coordinate checks of the VEXA Sorelgram.
#include "vexa_diagram/vexa_scale.h"
#include "vexa_reference/vexa_reference_table.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vexa {
namespace {

TEST(VexaScale, FactorsAndOffset) {
    EXPECT_NEAR(XS, 3911.292, 0.001);
    EXPECT_NEAR(YS, 4241.101, 0.001);
    EXPECT_EQ(YOFF, 1182);
}

TEST(VexaScale, AlbuminPositions) {
    const struct {
        double q;
        std::int64_t x;
    } cases[] = {{1, 2000}, {1.5, 2689}, {2, 3177}, {4, 4355}, {100, 9823}, {150, 10511}};
    for (const auto& c : cases)
        EXPECT_EQ(X_Pos(2000, c.q), c.x) << c.q;
}

TEST(VexaScale, AxisPositionsOfVexaQuotients) {
    const struct {
        double q;
        const char* y;
    } cases[] = {{2, "19905"}, {10, "16941"}, {100, "12700"}, {2000, "7182"}, {1200, "8123"}, {2.7, "19353"}};
    for (const auto& c : cases)
        EXPECT_EQ(Y_Pos(20000, c.q), c.y) << c.q;
}

TEST(VexaScale, LabelsStandOneHundredBelowTheirTick) {
    for (const double q : {2.0, 5.0, 150.0, 2000.0})
        EXPECT_EQ(std::stoll(Y_Label(20000, 100, q)), std::stoll(Y_Pos(20000, q)) + 100) << q;
}

TEST(VexaScale, FirstPointsOfTheThreeCurves) {
    const struct {
        IGX_Typ kind;
        Point first;
    } cases[] = {{I_Lim, {2000, 16788}}, {I_Mean, {2000, 17729}}, {I_Low, {2000, 19460}}};
    for (const auto& c : cases) {
        const CurveEntry& e = i_arr[RowVexa][c.kind];
        EXPECT_EQ(Curve_Point(double(e.a), 1, double(e.c)), c.first) << c.kind;
    }
}

TEST(VexaScale, CurvePointOfNonPositiveQuotientIsOrigin) {
    for (const double q : {0.0, -1.0})
        EXPECT_EQ(Curve_Point(3.27, q, 8.2), (Point{0, 0})) << q;
}

TEST(VexaScale, CurvePointTruncatesYAndRoundsX) {
    // y is truncated, not rounded: compare with the exact value.
    const double v = 3.27 * std::sqrt(50.0 * 50 + 33) - 8.2;
    const Point p = Curve_Point(3.27, 50, 8.2);
    EXPECT_EQ(p.y, 20000 + YOFF - static_cast<std::int64_t>(Y_Log(v)));
    EXPECT_EQ(p.x, X_Pos(2000, 50));
}

TEST(VexaReferenceTable, VexaRowAndZeroRow) {
    EXPECT_NEAR(double(curveValue(i_arr[RowVexa][I_Lim], 5)), 3.27 * std::sqrt(58.0) - 8.2, 1e-12);
    EXPECT_NEAR(double(curveValue(i_arr[RowVexa][I_Low], 5)), 0.78 * std::sqrt(58.0) - 2, 1e-12);
    for (int kind = 0; kind < 3; ++kind)
        EXPECT_EQ(curveValue(i_arr[RowNone][kind], 5), 0);
    EXPECT_NEAR(double(curveValue(i_arr[RowIgG][I_Lim], 5)), 3.478, 0.0005);
}

} // namespace
} // namespace vexa
