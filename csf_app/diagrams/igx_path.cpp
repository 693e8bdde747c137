// SPDX-License-Identifier: GPL-3.0-or-later
// Path data of the Ig(X) Sorelgram.
#include "csf_app/diagrams/igx_path.h"

#include "vexa_diagram/svg_text.h"

namespace csf {

void IgxPath::add(double x, double y) {
    svgtext::appendPoint(d_, svgtext::Round(x), svgtext::Round(y));
    d_ += points_ == 0 ? " L " : " ";
    ++points_;
}

std::string IgxPath::element(std::string_view fill, std::string_view stroke, std::string_view width) const {
    return svgtext::Path(fill, stroke, width, d_);
}

} // namespace csf
