// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the picture of the VEXA Sorelgram shown in the help of the cohort program: a few samples of
// three groups, drawn by the diagram module and cut to the plot area, written as PNG.
// Usage: vexa_help_sorelgram resources/vexa/help/HELP_Sorelgram.png
#include "svg_render/svg_render.h"
#include "vexa_diagram/vexa_samples.h"

#include <array>
#include <exception>
#include <iostream>
#include <string>

namespace {

// Kind 1 open circle, 3 filled triangle pointing down, 6 filled square; the help's captions name them.
constexpr int Control = 1, Intrathecal = 3, Barrier = 6, Size = 300;

const std::array<vexa::Sample, 12> kHelpSamples{{
    {"C1", 3.1, 5.2, Control, Size},
    {"C2", 4.5, 8.0, Control, Size},
    {"C3", 6.0, 9.5, Control, Size},
    {"C4", 8.2, 12.0, Control, Size},
    {"Example A", 3.1, 67.2, Intrathecal, Size},
    {"M1", 4.2, 60.0, Intrathecal, Size},
    {"M2", 5.5, 180.0, Intrathecal, Size},
    {"M3", 6.8, 420.0, Intrathecal, Size},
    {"B1", 12.0, 25.0, Barrier, Size},
    {"B2", 18.0, 38.0, Barrier, Size},
    {"B3", 35.0, 75.0, Barrier, Size},
    {"B4", 60.0, 130.0, Barrier, Size},
}};

// The document's view box shows the whole 12000 x 22000 page; the picture keeps the plot area with
// its axis labels and titles.
constexpr const char* kPageBox = "width=\"220mm\" height=\"220mm\" viewBox=\"0 0 12000 22000\"";
constexpr const char* kPlotBox = "width=\"550\" height=\"749\" viewBox=\"500 6800 10500 14300\"";
constexpr int Width = 550, Height = 749;

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: vexa_help_sorelgram OUTPUT.png\n";
        return 2;
    }
    try {
        std::string document = vexa::buildSorelgram(kHelpSamples).document;
        const auto at = document.find(kPageBox);
        if (at == std::string::npos)
            throw std::runtime_error("the diagram document has no page view box to cut");
        document.replace(at, std::string(kPageBox).size(), kPlotBox);
        svgr::writePng(svgr::renderSvg(document, Width, Height), argv[1]);
    } catch (const std::exception& e) {
        std::cerr << "vexa_help_sorelgram: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
