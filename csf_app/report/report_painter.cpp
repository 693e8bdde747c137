// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/report/report_painter.h"

#include "csf_app/report/text_spans.h"

#include <librsvg/rsvg.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace report {

namespace {

// Pango measures fonts at 96 dpi by default; at 72 a font size in points is a length in the
// report's units.
constexpr double kPointsPerInch = 72;

struct HandleDeleter {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleDeleter>;
struct LayoutDeleter {
    void operator()(PangoLayout* l) const { g_object_unref(l); }
};
using Layout = std::unique_ptr<PangoLayout, LayoutDeleter>;
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};

std::string takeMessage(GError* error) {
    std::string text = error ? error->message : "unknown error";
    if (error)
        g_error_free(error);
    return text;
}

Handle svgHandle(std::string_view svgText) {
    GError* error = nullptr;
    Handle handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svgText.data()), svgText.size(), &error));
    if (!handle)
        throw std::runtime_error("The diagram cannot be read: " + takeMessage(error));
    return handle;
}

double aspectOf(RsvgHandle* handle) {
    gboolean hasWidth = false, hasHeight = false, hasViewBox = false;
    RsvgLength width{}, height{};
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &width, &hasHeight, &height, &hasViewBox,
                                         &viewBox);
    if (hasViewBox && viewBox.width > 0 && viewBox.height > 0)
        return viewBox.width / viewBox.height;
    double w = 0, h = 0;
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) && w > 0 && h > 0)
        return w / h;
    return 1;
}

bool endsWith(std::string name, std::string_view suffix) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name.size() >= suffix.size() &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

Layout makeLayout(PangoContext* context, double width, std::string_view text, TextStyle style) {
    Layout layout(pango_layout_new(context));
    PangoFontDescription* font = pango_font_description_new();
    // A family list: pango takes each character from the first family that has it.
    static const std::string families = [] {
        std::string list;
        for (const std::string& family : ReportPainter::textFonts())
            list += (list.empty() ? "" : ", ") + family;
        return list;
    }();
    pango_font_description_set_family(font, families.c_str());
    pango_font_description_set_absolute_size(font, style.size * PANGO_SCALE);
    pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout.get(), font);
    pango_font_description_free(font);
    pango_layout_set_width(layout.get(), static_cast<int>(width * PANGO_SCALE));
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout.get(),
                               style.align == Align::Right ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT);
    pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
    PangoAttrList* attributes = pango_attr_list_new();
    for (const Span& span : unbreakableSpans(text)) {
        PangoAttribute* noBreak = pango_attr_allow_breaks_new(false);
        noBreak->start_index = static_cast<guint>(span.begin);
        noBreak->end_index = static_cast<guint>(span.end);
        pango_attr_list_insert(attributes, noBreak);
    }
    for (const Span& span : italicSpans(text)) {
        PangoAttribute* italic = pango_attr_style_new(PANGO_STYLE_ITALIC);
        italic->start_index = static_cast<guint>(span.begin);
        italic->end_index = static_cast<guint>(span.end);
        pango_attr_list_insert(attributes, italic);
    }
    pango_layout_set_attributes(layout.get(), attributes);
    pango_attr_list_unref(attributes);
    return layout;
}

// The character at `index` of `text` and the text around it, for a message.
std::string characterAt(std::string_view text, std::size_t index) {
    std::size_t end = index + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        ++end;
    return "\"" + std::string(text.substr(index, end - index)) + "\" in \"" + std::string(text) + "\"";
}

// Each character of the laid-out text that is drawn as a box or with a font outside `fonts`.
void addGlyphProblems(PangoLayout* layout, std::string_view text, const std::vector<std::string>& fonts,
                      std::vector<std::string>& problems) {
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
        const PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
        if (!run)
            continue;
        PangoFontDescription* description = pango_font_describe(run->item->analysis.font);
        const std::string family = pango_font_description_get_family(description);
        pango_font_description_free(description);
        const bool named = std::find(fonts.begin(), fonts.end(), family) != fonts.end();
        for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
            const std::size_t index =
                static_cast<std::size_t>(run->item->offset + run->glyphs->log_clusters[i]);
            if (run->glyphs->glyphs[i].glyph & PANGO_GLYPH_UNKNOWN_FLAG)
                problems.push_back(characterAt(text, index) + " has no glyph in " + family);
            else if (!named)
                problems.push_back(characterAt(text, index) + " is drawn with " + family +
                                   ", not one of the report's fonts");
        }
    } while (pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
}

} // namespace

const std::vector<std::string>& ReportPainter::textFonts() {
    static const std::vector<std::string> fonts{"Liberation Sans", "DejaVu Sans"};
    return fonts;
}

// The text is laid out in the page's own units, in a context that does not follow the cairo
// context's scale, with glyph advances neither hinted nor rounded: it is laid out the same at any
// scale, so a page printed on other paper is the saved page scaled, not reflowed.
ReportPainter::ReportPainter(cairo_t* cr)
    : cr_(cr), pango_(pango_font_map_create_context(pango_cairo_font_map_get_default())) {
    pango_cairo_context_set_resolution(pango_, kPointsPerInch);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(pango_, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(pango_, false);
}

ReportPainter::~ReportPainter() {
    g_object_unref(pango_);
}

double ReportPainter::text(double x, double y, double width, std::string_view text, TextStyle style) {
    Layout layout = makeLayout(pango_, width, text, style);
    if (problems_)
        addGlyphProblems(layout.get(), text, textFonts(), *problems_);
    cairo_set_source_rgb(cr_, 0, 0, 0);
    cairo_move_to(cr_, x, y);
    pango_cairo_show_layout(cr_, layout.get());
    int w = 0, h = 0;
    pango_layout_get_size(layout.get(), &w, &h);
    return static_cast<double>(h) / PANGO_SCALE;
}

double ReportPainter::textHeight(double width, std::string_view text, TextStyle style) {
    Layout layout = makeLayout(pango_, width, text, style);
    int w = 0, h = 0;
    pango_layout_get_size(layout.get(), &w, &h);
    return static_cast<double>(h) / PANGO_SCALE;
}

double ReportPainter::svgAspect(std::string_view svgText) {
    return aspectOf(svgHandle(svgText).get());
}

void ReportPainter::svg(std::string_view svgText, double x, double y, double width, double height) {
    Handle handle = svgHandle(svgText);
    const RsvgRectangle viewport{x, y, width, height};
    GError* error = nullptr;
    if (!rsvg_handle_render_document(handle.get(), cr_, &viewport, &error))
        throw std::runtime_error("The diagram cannot be drawn: " + takeMessage(error));
}

void ReportPainter::logo(const std::string& file, double x, double y, double width, double height) {
    const std::string failure = "The logo file \"" + file + "\" cannot be read";
    if (endsWith(file, ".svg")) {
        GError* error = nullptr;
        Handle handle(rsvg_handle_new_from_file(file.c_str(), &error));
        if (!handle)
            throw std::runtime_error(failure + ": " + takeMessage(error));
        const double aspect = aspectOf(handle.get());
        const double w = std::min(width, height * aspect);
        const RsvgRectangle viewport{x + width - w, y, w, w / aspect};
        if (!rsvg_handle_render_document(handle.get(), cr_, &viewport, &error))
            throw std::runtime_error(failure + ": " + takeMessage(error));
        return;
    }
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> picture(
        cairo_image_surface_create_from_png(file.c_str()));
    if (cairo_surface_status(picture.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(failure + " (a PNG or SVG picture is needed).");
    const double pw = cairo_image_surface_get_width(picture.get());
    const double ph = cairo_image_surface_get_height(picture.get());
    const double scale = std::min(width / pw, height / ph);
    cairo_save(cr_);
    cairo_translate(cr_, x + width - pw * scale, y);
    cairo_scale(cr_, scale, scale);
    cairo_set_source_surface(cr_, picture.get(), 0, 0);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

void ReportPainter::rule(double x1, double y, double x2, double width) {
    cairo_set_source_rgb(cr_, 0, 0, 0);
    cairo_set_line_width(cr_, width);
    cairo_move_to(cr_, x1, y);
    cairo_line_to(cr_, x2, y);
    cairo_stroke(cr_);
}

} // namespace report
