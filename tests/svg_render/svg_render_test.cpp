// SPDX-License-Identifier: GPL-3.0-or-later
// Rendering of SVG text: fit, centring, white background, errors, PNG output.
#include "tests/svg_render/render_support.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>

namespace svgr {
namespace {

using test::dark;
using test::white;

// A 100 x 50 view box with a black square in its right half.
const std::string Wide = R"(<?xml version="1.0"?>
<svg xmlns="http://www.w3.org/2000/svg" width="100mm" height="50mm" viewBox="0 0 100 50">
<rect x="60" y="10" width="30" height="30" fill="black"/>
</svg>)";

TEST(RenderSvg, KeepsAspectRatioAndCentres) {
    const RgbaImage image = renderSvg(Wide, 200, 200);
    ASSERT_EQ(image.width, 200);
    ASSERT_EQ(image.height, 200);
    ASSERT_EQ(image.pixels.size(), 200u * 200 * 4);
    // Scale 2, drawing from y 50 to 150: the square covers x 120..180, y 70..130.
    EXPECT_TRUE(dark(image, 150, 100));
    EXPECT_TRUE(dark(image, 122, 72));
    EXPECT_TRUE(dark(image, 178, 128));
    EXPECT_TRUE(white(image, 150, 66));
    EXPECT_TRUE(white(image, 150, 134));
    EXPECT_TRUE(white(image, 116, 100));
    // Outside the drawing the background is white and opaque.
    EXPECT_TRUE(white(image, 0, 0));
    EXPECT_TRUE(white(image, 199, 199));
}

TEST(RenderSvg, TallImageCentresHorizontally) {
    const RgbaImage image = renderSvg(Wide, 400, 100); // scale 2, drawing from x 100 to 300
    EXPECT_TRUE(dark(image, 100 + 150, 50));
    EXPECT_TRUE(white(image, 100 + 110, 50));
    EXPECT_TRUE(white(image, 50, 50));
    EXPECT_TRUE(white(image, 350, 50));
}

TEST(RenderSvg, BadInputIsReported) {
    EXPECT_THROW(renderSvg("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect", 10, 10), std::runtime_error);
    EXPECT_THROW(renderSvg("no svg at all", 10, 10), std::runtime_error);
    EXPECT_THROW(renderSvg(Wide, 0, 10), std::runtime_error);
    EXPECT_THROW(renderSvg(Wide, 10, -1), std::runtime_error);
    try {
        renderSvg("<svg", 10, 10);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("SVG document"), std::string::npos) << e.what();
    }
}

TEST(WritePng, WritesTheSamePixels) {
    const RgbaImage image = renderSvg(Wide, 60, 30);
    const std::string path = ::testing::TempDir() + "/render_test.png";
    writePng(image, path);
    cairo_surface_t* read = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(read), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(read), 60);
    EXPECT_EQ(cairo_image_surface_get_height(read), 30);
    const auto* data = cairo_image_surface_get_data(read);
    const int stride = cairo_image_surface_get_stride(read);
    auto argb = [&](int x, int y) { return reinterpret_cast<const std::uint32_t*>(data + y * stride)[x]; };
    EXPECT_EQ(argb(45, 15), 0xff000000u); // inside the square
    EXPECT_EQ(argb(5, 5), 0xffffffffu);
    cairo_surface_destroy(read);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_THROW(writePng(image, "/nonexistent-folder/x.png"), std::runtime_error);
}

} // namespace
} // namespace svgr
