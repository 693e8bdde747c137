// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/calc/quotients.h"

#include <array>
#include <cmath>

namespace csf {

namespace {

// clang-format off
constexpr std::array<AnalyteRule, 5> kRules{{
    {Analyte::Alb, "ALB_C", "ALB_S", "ALB_Q", std::nullopt, IGX_art::I_None, false, albuminQuotient, kQuotientBox},
    {Analyte::IgG, "IGG_C", "IGG_S", "IGG_Q", FieldName("IGG_LIM"), IGX_art::I_IgG, true, igQuotient, kQuotientBox},
    {Analyte::IgA, "IGA_C", "IGA_S", "IGA_Q", FieldName("IGA_LIM"), IGX_art::I_IgA, false, igQuotient, kQuotientBox},
    {Analyte::IgM, "IGM_C", "IGM_S", "IGM_Q", FieldName("IGM_LIM"), IGX_art::i_IgM, true, igQuotient, kQuotientBox},
    {Analyte::VEXA, "VEXA_C", "VEXA_S", "VEXA_Q", std::nullopt, IGX_art::I_None, false, vexaQuotient, kVexaQuotientBox},
}};
// clang-format on

} // namespace

double albuminQuotient(double c, double s) {
    // Scaled in double: a serum value typed as 0.05 is then exactly half a tenth and rounds
    // to zero, as the decimal value does.
    const long double csfTenths = std::nearbyint(100.0 * c);
    const long double serumTenths = std::nearbyint(10.0 * s);
    if (serumTenths == 0)
        throw CalcError("Serum albumin too low to form the albumin quotient");
    return static_cast<double>(std::trunc(csfTenths / serumTenths) / 10);
}

double igQuotient(double c, double s) {
    return static_cast<double>(std::nearbyint(10.0L * c / s) / 10);
}

double vexaQuotient(double c, double s) {
    return static_cast<double>(std::nearbyint(10 * (1000.0L * c / s)) / 10);
}

const AnalyteRule& analyteRule(Analyte analyte) {
    return kRules[static_cast<int>(analyte)];
}

std::span<const AnalyteRule> analyteRules() {
    return kRules;
}

} // namespace csf
