// The fourteen antibodies of the antibody index page: record key, immunoglobulin class,
// row caption and the name prefix of the row's boxes.
#pragma once

#include <span>
#include <string_view>

namespace csf {

struct Antibody {
    std::string_view key;           // prefix of the record fields K_QSpec, K_AI, K_n, K_b, K_p
    std::string_view igClass;       // "IgG" or "IgM": which class quotient and limit divide the index
    std::string_view caption;       // row caption on the page
    std::string_view controlPrefix; // prefix of the row's boxes: prefix_Q, prefix_AI, prefix_n ...
};

// The antibodies in page and recalculation order.
std::span<const Antibody> antibodies();

} // namespace csf
