// SPDX-License-Identifier: GPL-3.0-or-later
// Rendering of SVG text through librsvg onto a cairo image surface.
#include "svg_render/svg_render.h"

#include "safe_file/safe_file.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <memory>
#include <stdexcept>

namespace svgr {
namespace {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct HandleDeleter {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;
using Handle = std::unique_ptr<RsvgHandle, HandleDeleter>;

// Takes a GError's message and frees it.
std::string takeMessage(GError* error) {
    std::string text = error ? error->message : "unknown error";
    if (error)
        g_error_free(error);
    return text;
}

Surface newSurface(int width, int height) {
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("Cannot create an image of " + std::to_string(width) + " x " +
                                 std::to_string(height) + " pixels");
    return surface;
}

// Cairo keeps premultiplied native-endian ARGB words; the buffer holds straight RGBA bytes.
RgbaImage toRgba(cairo_surface_t* surface, int width, int height) {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    RgbaImage image{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t argb = row[x];
            const std::uint32_t a = argb >> 24;
            std::uint8_t* out = image.pixels.data() + (std::size_t(y) * width + x) * 4;
            for (int c = 0; c < 3; ++c) {
                const std::uint32_t v = (argb >> (16 - 8 * c)) & 0xff;
                out[c] = std::uint8_t(a == 0 ? 0 : (v * 255 + a / 2) / a);
            }
            out[3] = std::uint8_t(a);
        }
    }
    return image;
}

// Paints the target white and draws the document over the rectangle (0, 0, width, height).
void drawDocument(std::string_view svgText, cairo_t* cr, double width, double height) {
    GError* error = nullptr;
    Handle handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svgText.data()), svgText.size(), &error));
    if (!handle)
        throw std::runtime_error("The SVG document cannot be read: " + takeMessage(error));
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    // The viewport is the whole target: librsvg fits the view box into it, centred, aspect ratio kept.
    const RsvgRectangle viewport{0, 0, width, height};
    if (!rsvg_handle_render_document(handle.get(), cr, &viewport, &error))
        throw std::runtime_error("The SVG document cannot be drawn: " + takeMessage(error));
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

void writeFile(const std::string& bytes, const std::string& path, const std::string& failure) {
    try {
        safe_file::writeFile(path, bytes);
    } catch (const safe_file::Error&) {
        throw std::runtime_error(failure + path);
    }
}

} // namespace

RgbaImage renderSvg(std::string_view svgText, int width, int height) {
    if (width <= 0 || height <= 0)
        throw std::runtime_error("The picture size must be positive, not " + std::to_string(width) + " x " +
                                 std::to_string(height));
    Surface surface = newSurface(width, height);
    Context cr(cairo_create(surface.get()));
    drawDocument(svgText, cr.get(), width, height);
    return toRgba(surface.get(), width, height);
}

std::string renderPdf(std::string_view svgText, double widthPt, double heightPt) {
    std::string bytes;
    Surface surface(cairo_pdf_surface_create_for_stream(appendBytes, &bytes, widthPt, heightPt));
    Context cr(cairo_create(surface.get()));
    drawDocument(svgText, cr.get(), widthPt, heightPt);
    cr.reset();
    cairo_surface_finish(surface.get());
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("The PDF page cannot be drawn");
    return bytes;
}

void writePdf(std::string_view svgText, double widthPt, double heightPt, const std::string& path) {
    writeFile(renderPdf(svgText, widthPt, heightPt), path, "Cannot write the PDF file ");
}

void writePng(const RgbaImage& image, const std::string& path) {
    Surface surface = newSurface(image.width, image.height);
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * stride);
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.pixel(x, y);
            const std::uint32_t a = p[3];
            auto pre = [a](std::uint32_t v) { return (v * a + 127) / 255; };
            row[x] = (a << 24) | (pre(p[0]) << 16) | (pre(p[1]) << 8) | pre(p[2]);
        }
    }
    cairo_surface_mark_dirty(surface.get());
    std::string bytes;
    if (cairo_surface_write_to_png_stream(surface.get(), appendBytes, &bytes) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("Cannot write the picture " + path);
    writeFile(bytes, path, "Cannot write the picture ");
}

} // namespace svgr
