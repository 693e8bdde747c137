// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing primitives of the report on a cairo context: text blocks laid out by pango, SVG
// documents drawn by librsvg, a logo file, rules. Lengths are in points.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

typedef struct _PangoContext PangoContext;

namespace report {

enum class Align { Left, Right };

struct TextStyle {
    double size = 9; // points
    bool bold = false;
    Align align = Align::Left;
};

class ReportPainter {
public:
    explicit ReportPainter(cairo_t* cr);
    ~ReportPainter();
    ReportPainter(const ReportPainter&) = delete;
    ReportPainter& operator=(const ReportPainter&) = delete;

    // Draws the text wrapped to `width` with its top at y; returns its height.
    double text(double x, double y, double width, std::string_view text, TextStyle style = {});
    // The height the text would take.
    double textHeight(double width, std::string_view text, TextStyle style = {});

    // The width-to-height ratio of an SVG document's view box.
    static double svgAspect(std::string_view svgText);
    // Draws the document into the box, aspect ratio kept, centred. Throws when it cannot be read.
    void svg(std::string_view svgText, double x, double y, double width, double height);
    // Draws a PNG or SVG picture file into the box, aspect ratio kept, right-aligned.
    // Throws std::runtime_error naming the file when it cannot be read.
    void logo(const std::string& file, double x, double y, double width, double height);

    void rule(double x1, double y, double x2, double width = 0.5);

    // The report's text fonts, chosen by name: Liberation Sans, and DejaVu Sans for the characters
    // it lacks (the superscript minus of "× 10⁻³"). Both are embedded in the PDF.
    static const std::vector<std::string>& textFonts();
    // From now on, every character drawn by text() that no text font has (drawn as a box, or
    // with a font fontconfig substituted) adds one line to `problems`.
    void collectGlyphProblems(std::vector<std::string>& problems) { problems_ = &problems; }

private:
    cairo_t* cr_;
    PangoContext* pango_;
    std::vector<std::string>* problems_ = nullptr;
};

} // namespace report
