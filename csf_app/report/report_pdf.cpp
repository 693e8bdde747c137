// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/report/report_pdf.h"

#include "csf_app/report/report_content.h"
#include "csf_app/report/report_diagrams.h"
#include "csf_app/report/report_pages.h"
#include "safe_file/safe_file.h"

#include <cairo-pdf.h>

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

std::string reportPdf(const ReportInput& input) {
    const ReportContent content = reportContent(input);
    const DiagramDocuments diagrams = reportDiagrams(input.derivation);
    std::string bytes;
    {
        Surface surface(cairo_pdf_surface_create_for_stream(appendBytes, &bytes, kA4Width, kA4Height));
        cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, "CSF report");
        cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, programVersion().c_str());
        Context cr(cairo_create(surface.get()));
        for (int page = 1; page <= pageCount(content); ++page) {
            drawReportPage(cr.get(), content, diagrams, page);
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

void writeReportPdf(const ReportInput& input, const std::string& path) {
    const std::string bytes = reportPdf(input);
    try {
        safe_file::writeFile(path, bytes);
    } catch (const safe_file::Error& e) {
        // The reason names what the system refused: "cannot be written (Permission denied)".
        throw std::runtime_error("The report \"" + path + "\" " + e.reason() + ".");
    }
}

std::vector<PageImage> renderReportPages(const ReportInput& input, double dpi) {
    const ReportContent content = reportContent(input);
    const DiagramDocuments diagrams = reportDiagrams(input.derivation);
    const double scale = dpi / 72;
    std::vector<PageImage> pages;
    for (int page = 1; page <= pageCount(content); ++page) {
        const int width = static_cast<int>(std::lround(kA4Width * scale));
        const int height = static_cast<int>(std::lround(kA4Height * scale));
        Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
        if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error("The report page cannot be drawn at " + std::to_string(dpi) + " dpi.");
        {
            Context cr(cairo_create(surface.get()));
            cairo_scale(cr.get(), scale, scale);
            drawReportPage(cr.get(), content, diagrams, page);
        }
        cairo_surface_flush(surface.get());
        const int stride = cairo_image_surface_get_stride(surface.get());
        const unsigned char* data = cairo_image_surface_get_data(surface.get());
        pages.push_back(
            {width, height, stride, std::vector<unsigned char>(data, data + std::size_t(stride) * height)});
    }
    return pages;
}

} // namespace report
