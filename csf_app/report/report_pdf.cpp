// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/report/report_pdf.h"

#include "csf_app/report/report_content.h"
#include "csf_app/report/report_diagrams.h"
#include "csf_app/report/report_pages.h"
#include "safe_file/safe_file.h"

#include <cairo-pdf.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace report {

namespace {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

int reportPageCount(const ReportInput& input) {
    return pageCount(reportContent(input));
}

std::string reportPdf(const ReportInput& input, const PaperLayout& paper) {
    const ReportContent content = reportContent(input);
    const DiagramDocuments diagrams = reportDiagrams(input.derivation);
    const int pages = pageCount(content);
    const int first = paper.firstPage;
    const int last = paper.lastPage == 0 ? pages : paper.lastPage;
    if (first < 1 || last > pages || first > last)
        throw std::runtime_error("The report has pages 1 to " + std::to_string(pages) + ", not " +
                                 std::to_string(first) + " to " + std::to_string(last) + ".");
    if (!(paper.width > 0 && paper.height > 0))
        throw std::runtime_error("The paper has no size.");
    // A4 given in whole points (595 × 842) or from millimetres is the report's own page, unscaled.
    const bool a4 = std::abs(paper.width - kA4Width) < 0.5 && std::abs(paper.height - kA4Height) < 0.5;
    const double width = a4 ? kA4Width : paper.width, height = a4 ? kA4Height : paper.height;
    const double scale = std::min(width / kA4Width, height / kA4Height);
    std::string bytes;
    {
        Surface surface(cairo_pdf_surface_create_for_stream(appendBytes, &bytes, width, height));
        cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, "CSF report");
        cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, programVersion().c_str());
        Context cr(cairo_create(surface.get()));
        for (int page = first; page <= last; ++page) {
            cairo_save(cr.get());
            cairo_translate(cr.get(), (width - kA4Width * scale) / 2, (height - kA4Height * scale) / 2);
            cairo_scale(cr.get(), scale, scale);
            drawReportPage(cr.get(), content, diagrams, page);
            cairo_restore(cr.get());
            cairo_show_page(cr.get());
        }
        cr.reset();
        cairo_surface_finish(surface.get());
        if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error(std::string("The report cannot be drawn: ") +
                                     cairo_status_to_string(cairo_surface_status(surface.get())));
    }
    return bytes;
}

std::vector<std::string> reportGlyphProblems(const ReportInput& input) {
    const ReportContent content = reportContent(input);
    const DiagramDocuments diagrams = reportDiagrams(input.derivation);
    const cairo_rectangle_t a4{0, 0, kA4Width, kA4Height};
    Surface recording(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &a4));
    Context cr(cairo_create(recording.get()));
    std::vector<std::string> problems;
    for (int page = 1; page <= pageCount(content); ++page)
        drawReportPage(cr.get(), content, diagrams, page, &problems);
    // A text drawn on both pages, or measured and drawn, is named once.
    std::vector<std::string> unique;
    for (std::string& problem : problems)
        if (std::find(unique.begin(), unique.end(), problem) == unique.end())
            unique.push_back(std::move(problem));
    return unique;
}

void writeReportPdf(const ReportInput& input, const std::string& path, const PaperLayout& paper) {
    const std::string bytes = reportPdf(input, paper);
    try {
        safe_file::writeFile(path, bytes);
    } catch (const safe_file::Error& e) {
        // The reason names what the system refused: "cannot be written (Permission denied)".
        throw std::runtime_error("The report \"" + path + "\" " + e.reason() + ".");
    }
}

} // namespace report
