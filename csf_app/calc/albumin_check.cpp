// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/calc/albumin_check.h"

#include "csf_app/calc/reference_curves.h"

#include <array>

namespace csf {

namespace {

// Site factor of the lumbar puncture, the only site the calculation uses.
constexpr double kLumbarFactor = 1.0;

constexpr std::array<std::string_view, 4> kSiteCaptions{"LP", "CP", "VP", "andere"};

} // namespace

std::string_view punctureSiteCaption(PunctureSite site) {
    return kSiteCaptions.at(static_cast<int>(site));
}

int get_PunctureSpot() {
    return static_cast<int>(PunctureSite::LP);
}

bool Alb_CheckColor(std::string_view ageText, double albQ) {
    const AgeReading age = set_age(ageText);
    return ageFromText(ageText) > 0 && albQ > altersfaktor(age.PAge, kLumbarFactor);
}

} // namespace csf
