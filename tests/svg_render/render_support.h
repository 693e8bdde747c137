// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the rendering tests: pixel darkness, stderr capture, XML well-formedness.
#pragma once

#include "svg_render/svg_render.h"

#include <expat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace svgr::test {

inline bool dark(const RgbaImage& image, int x, int y) {
    const std::uint8_t* p = image.pixel(x, y);
    return p[0] < 100 && p[1] < 100 && p[2] < 100;
}

inline bool white(const RgbaImage& image, int x, int y) {
    const std::uint8_t* p = image.pixel(x, y);
    return p[0] == 255 && p[1] == 255 && p[2] == 255 && p[3] == 255;
}

// Dark pixels in the rectangle [x0, x1) x [y0, y1).
inline int darkPixels(const RgbaImage& image, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += dark(image, x, y);
    return n;
}

// Runs f while standard error goes to a file; returns what was written there.
template <class F> std::string capturedStderr(F&& f) {
    std::fflush(stderr);
    char path[] = "/tmp/svg_render_stderr_XXXXXX";
    const int fd = mkstemp(path);
    const int saved = dup(2);
    dup2(fd, 2);
    f();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    close(fd);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::remove(path);
    return text.str();
}

// An empty text when the document is well-formed XML, else expat's message and line.
inline std::string xmlError(const std::string& text) {
    XML_Parser parser = XML_ParserCreate(nullptr);
    std::string error;
    if (XML_Parse(parser, text.data(), int(text.size()), 1) == XML_STATUS_ERROR)
        error = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
                std::to_string(XML_GetCurrentLineNumber(parser));
    XML_ParserFree(parser);
    return error;
}

} // namespace svgr::test
