// SPDX-License-Identifier: GPL-3.0-or-later
// The teaching pictures of the CSF app and the commentary each belongs to.
#pragma once

#include <array>
#include <string_view>

struct TeachingPicture {
    std::string_view picture; // data file and picture name
    std::string_view text;    // the commentary whose patients it shows; empty for the introduction
};

extern const std::array<TeachingPicture, 17> kTeachingPictures;
