// SPDX-License-Identifier: GPL-3.0-or-later
// Renders an SVG document to a raster image with librsvg and cairo.
// The drawing keeps its aspect ratio, is centred in the image and lies on a white background.
// Used by both programs and both command-line tools; no Qt inside.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace svgr {

// Pixels row by row from the top left, four bytes each: red, green, blue, alpha (not premultiplied).
// QImage::Format_RGBA8888 wraps this buffer as it is.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    // The four bytes of the pixel at (x, y).
    const std::uint8_t* pixel(int x, int y) const { return pixels.data() + (std::size_t(y) * width + x) * 4; }
};

// Draws the document into a width x height image. Throws std::runtime_error with librsvg's message
// when the text is not a readable SVG document, or when the size is not positive.
RgbaImage renderSvg(std::string_view svgText, int width, int height);

// Writes the image as a PNG file (written to a temporary name, then renamed). Throws on failure.
void writePng(const RgbaImage& image, const std::string& path);

// The document drawn as vectors onto one PDF page of widthPt x heightPt points (aspect ratio kept,
// centred, white background): the bytes of the PDF file. Throws on failure.
std::string renderPdf(std::string_view svgText, double widthPt, double heightPt);

// Writes renderPdf's file to `path` (through a temporary name). Throws on failure.
void writePdf(std::string_view svgText, double widthPt, double heightPt, const std::string& path);

} // namespace svgr
