// SPDX-License-Identifier: GPL-3.0-or-later
// Placing the labels of the teaching markers clear of markers, labels, texts, lines and the frame.
#include "csf_app/teaching/teaching_labels.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using csf::LabelBox;
using csf::MarkerCentre;

const LabelBox Frame{60, 60, 1140, 1140};
const MarkerCentre Centre{500, 500};

struct Case {
    const char* what;
    MarkerCentre centre;
    std::vector<MarkerCentre> others;
    std::vector<LabelBox> taken;
    std::vector<LabelBox> texts;
    std::vector<MarkerCentre> linePoints;
    const char* anchor;
    std::int64_t x, y;
};

class PlaceLabel : public testing::TestWithParam<Case> {};

TEST_P(PlaceLabel, TakesTheFirstFreePlace) {
    const Case& c = GetParam();
    std::vector<MarkerCentre> markers = c.others;
    markers.push_back(c.centre);
    std::vector<LabelBox> taken = c.taken;
    const auto place = csf::placeLabel(c.centre, 2, Frame, {markers, c.texts, c.linePoints}, taken);
    EXPECT_EQ(place.anchor, c.anchor) << c.what;
    EXPECT_EQ(place.x, c.x) << c.what;
    EXPECT_EQ(place.y, c.y) << c.what;
    ASSERT_EQ(taken.size(), c.taken.size() + 1) << c.what;
    EXPECT_EQ(taken.back().left, place.box.left) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceLabel,
    testing::Values(
        Case{"free space: right", Centre, {}, {}, {}, {}, "start", 536, 517},
        Case{"at the right edge: left", {1100, 500}, {}, {}, {}, {}, "end", 1064, 517},
        Case{"marker on the right: left", Centre, {{580, 505}}, {}, {}, {}, "end", 464, 517},
        Case{
            "markers on both sides: above", Centre, {{580, 505}, {420, 495}}, {}, {}, {}, "middle", 500, 464},
        Case{"both sides and above: below",
             Centre,
             {{580, 505}, {420, 495}, {500, 440}},
             {},
             {},
             {},
             "middle",
             500,
             574},
        Case{"four sides taken: upper right corner",
             Centre,
             {{580, 505}, {420, 495}, {500, 440}, {500, 570}},
             {},
             {},
             {},
             "start",
             530,
             466},
        Case{"a label on the right: left", Centre, {}, {{540, 480, 600, 520}}, {}, {}, "end", 464, 517},
        Case{"an axis text on the right: left", Centre, {}, {}, {{530, 470, 700, 530}}, {}, "end", 464, 517},
        Case{"a line through the right place: left", Centre, {}, {}, {}, {{560, 500}}, "end", 464, 517},
        Case{"a line a little beyond the right place: right",
             Centre,
             {},
             {},
             {},
             {{560, 530}},
             "start",
             536,
             517},
        Case{"at the top edge, both sides taken: below",
             {500, 70},
             {{580, 70}, {420, 70}},
             {},
             {},
             {},
             "middle",
             500,
             144},
        Case{"texts everywhere, a line on the right: the least covered place",
             Centre,
             {},
             {},
             {{300, 300, 700, 700}},
             {{560, 500}},
             "end",
             464,
             517}),
    [](const testing::TestParamInfo<Case>& info) { return "Case" + std::to_string(info.index); });

TEST(PlaceLabelBox, GoesRightWhenNoPlaceLiesInsideTheFrame) {
    std::vector<LabelBox> taken;
    const auto place = csf::placeLabel(Centre, 2, {450, 450, 550, 550}, {}, taken);
    EXPECT_EQ(place.anchor, "start");
    EXPECT_EQ(place.x, 536);
    EXPECT_EQ(place.y, 517);
}

TEST(PlaceLabelBox, CoversTheTextOfEachAnchor) {
    std::vector<LabelBox> taken;
    const auto right = csf::placeLabel(Centre, 3, Frame, {}, taken);
    EXPECT_EQ(right.box.left, 536);
    EXPECT_EQ(right.box.right, 536 + 90);
    EXPECT_LT(right.box.top, right.y);
    EXPECT_GT(right.box.bottom, right.y);
}

} // namespace
