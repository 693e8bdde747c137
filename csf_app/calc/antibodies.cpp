#include "antibodies.h"

#include <array>

namespace csf {

namespace {

constexpr std::array<Antibody, 14> kAntibodies{{
    {"MEASLES", "IgG", "MEASLES", "MEASLES"},
    {"RUBELLA", "IgG", "RUBELLA", "RUBELLA"},
    {"VZV", "IgG", "VZV", "VZV"},
    {"HSV", "IgG", "HSV", "HSV"},
    {"EBV", "IgG", "EBV", "EBV"},
    {"CMV", "IgG", "CMV", "CMV"},
    {"Borrelia_IgG", "IgG", "Borrelia (IgG)", "Borrelia_IgG"},
    {"Borrelia_IgM", "IgM", "Borrelia (IgM)", "Borrelia_IgM"},
    {"TP_IgG", "IgG", "TP (IgG)", "TP_IGG"},
    {"TP_IgM", "IgM", "TP (IgM)", "TP_IGM"},
    {"FSME_IgG", "IgG", "FSME (IgG)", "FSME_IGG"},
    {"FSME_IgM", "IgM", "FSME (IgM)", "FSME_IGM"},
    {"Zusatz_IgG", "IgG", "Abx (IgG)", "Abx_IgG"},
    {"Zusatz_IgM", "IgM", "Abx (IgM)", "Abx_IgM"},
}};

} // namespace

std::span<const Antibody> antibodies() {
    return kAntibodies;
}

} // namespace csf
