// SPDX-License-Identifier: GPL-3.0-or-later
// Writes every teaching picture as a PNG into a folder, for looking at the markers and labels.
// Usage: teaching_picture_pngs OUTPUT_FOLDER
#include "csf_app/teaching/teaching_sorelgram.h"
#include "tests/csf_app/teaching/teaching_pictures.h"

#include "svg_render/svg_render.h"

#include <exception>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: teaching_picture_pngs OUTPUT_FOLDER\n";
        return 2;
    }
    try {
        for (const TeachingPicture& p : kTeachingPictures) {
            // The document's view box is 1200 x 3510, the page and the title band: one unit per pixel.
            const svgr::RgbaImage image = svgr::renderSvg(csf::buildTeachingSorelgram(p.picture), 1200, 3510);
            svgr::writePng(image, std::string(argv[1]) + "/" + std::string(p.picture) + ".png");
        }
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
