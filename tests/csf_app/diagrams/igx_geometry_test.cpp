// SPDX-License-Identifier: GPL-3.0-or-later
// Quotient to coordinate mapping of the Ig(X) Sorelgram.
#include "csf_app/diagrams/igx_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace csf {
namespace {

constexpr IGX_art kAllPanels[] = {IGX_art::I_None, IGX_art::I_Alb, IGX_art::I_IgG,
                                  IGX_art::I_IgA,  IGX_art::i_IgM, IGX_art::I_CEA};

TEST(WertDotX, RoundedAlbuminPositionsInEveryPanel) {
    const struct {
        double q;
        double x;
    } cases[] = {{-3, 47},  {0, 47},   {1, 47},     {1.5, 47},   {1.6, 63},  {2, 116},
                 {3, 213},  {4, 282},  {5, 335},    {6.5, 398},  {8, 448},   {10, 501},
                 {20, 667}, {50, 887}, {100, 1053}, {150, 1150}, {200, 1219}};
    for (const IGX_art art : kAllPanels)
        for (const auto& c : cases)
            EXPECT_EQ(std::nearbyint(wert_dot_x(c.q, art)), c.x) << c.q;
    EXPECT_EQ(wert_dot_x(0, IGX_art::I_IgG), wert_dot_x(1.5, IGX_art::I_IgG));
}

TEST(WertDotY, RoundedIgPositionsPerPanel) {
    const struct {
        double q;
        double y;
    } cases[] = {{-1, 1123}, {0, 1123}, {0.25, 1123}, {0.3, 1123}, {0.5, 1044}, {1, 938},   {2, 832},
                 {5, 691},   {10, 585}, {20, 478},    {50, 338},   {100, 231},  {150, 169}, {170, 150}};
    const struct {
        IGX_art art;
        double shift;
    } panels[] = {{IGX_art::I_IgG, 0}, {IGX_art::I_IgA, 1100}, {IGX_art::i_IgM, 2200}};
    for (const auto& p : panels)
        for (const auto& c : cases)
            EXPECT_EQ(std::nearbyint(wert_dot_y(c.q, p.art)), c.y + p.shift) << c.q;
}

TEST(WertDotY, PanelsWithoutOffsetHaveTheirBottomEdgeAtFifty) {
    for (const IGX_art art : {IGX_art::I_None, IGX_art::I_Alb, IGX_art::I_CEA}) {
        EXPECT_EQ(std::nearbyint(wert_dot_y(0.3, art)), 1123 - 1100);
        EXPECT_EQ(std::nearbyint(wert_dot_y(10, art)), 585 - 1100);
    }
}

TEST(WertDotY, NoUpperClamp) {
    EXPECT_LT(wert_dot_y(326.2, IGX_art::I_IgG), 50.5);
    EXPECT_LT(wert_dot_y(460, IGX_art::I_IgG), 0);
    EXPECT_GT(wert_dot_y(440, IGX_art::I_IgG), 0);
}

} // namespace
} // namespace csf
