// SPDX-License-Identifier: GPL-3.0-or-later
// The fourteen antibodies of the antibody index page: record key, immunoglobulin class,
// row caption, the name prefix of the row's boxes and the name written for people.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace csf {

struct Antibody {
    std::string_view key;           // prefix of the record fields K_QSpec, K_AI, K_n, K_b, K_p
    std::string_view igClass;       // "IgG" or "IgM": which class quotient and limit divide the index
    std::string_view caption;       // row caption on the page
    std::string_view controlPrefix; // prefix of the row's boxes: prefix_Q, prefix_AI, prefix_n ...
    std::string_view name;          // English name in the report's texts and for screen readers
};

// The antibodies in page and recalculation order.
inline constexpr std::array<Antibody, 14> kAntibodies{{
    {"MEASLES", "IgG", "MEASLES", "MEASLES", "Measles"},
    {"RUBELLA", "IgG", "RUBELLA", "RUBELLA", "Rubella"},
    {"VZV", "IgG", "VZV", "VZV", "VZV"},
    {"HSV", "IgG", "HSV", "HSV", "HSV"},
    {"EBV", "IgG", "EBV", "EBV", "EBV"},
    {"CMV", "IgG", "CMV", "CMV", "CMV"},
    {"Borrelia_IgG", "IgG", "Borrelia (IgG)", "Borrelia_IgG", "Borrelia (IgG)"},
    {"Borrelia_IgM", "IgM", "Borrelia (IgM)", "Borrelia_IgM", "Borrelia (IgM)"},
    {"TP_IgG", "IgG", "TP (IgG)", "TP_IGG", "T. pallidum (IgG)"},
    {"TP_IgM", "IgM", "TP (IgM)", "TP_IGM", "T. pallidum (IgM)"},
    {"FSME_IgG", "IgG", "FSME (IgG)", "FSME_IGG", "TBE virus (IgG)"},
    {"FSME_IgM", "IgM", "FSME (IgM)", "FSME_IGM", "TBE virus (IgM)"},
    {"Zusatz_IgG", "IgG", "Abx (IgG)", "Abx_IgG", "additional antibody (IgG)"},
    {"Zusatz_IgM", "IgM", "Abx (IgM)", "Abx_IgM", "additional antibody (IgM)"},
}};

constexpr std::span<const Antibody> antibodies() {
    return kAntibodies;
}

} // namespace csf
