// SPDX-License-Identifier: GPL-3.0-or-later
// The CSF report drawn with cairo and pango: one A4 page, two when antibody results are
// present. The diagrams are drawn from their SVG documents by librsvg, so they stay vectors
// and their labels stay text.
#pragma once

#include "csf_app/report/report_input.h"

#include <string>
#include <vector>

namespace report {

// Writes the report as a PDF file (through a temporary name, then renamed). Throws
// std::runtime_error with a message for a person when it cannot be written.
void writeReportPdf(const ReportInput& input, const std::string& path);

// The report as PDF bytes.
std::string reportPdf(const ReportInput& input);

// One page drawn at a resolution: cairo's ARGB32 pixels (premultiplied, native byte order),
// rows `stride` bytes apart, as QImage::Format_ARGB32_Premultiplied takes them.
struct PageImage {
    int width = 0, height = 0, stride = 0;
    std::vector<unsigned char> pixels;
};

// Every page drawn at `dpi` dots per inch, for printing.
std::vector<PageImage> renderReportPages(const ReportInput& input, double dpi);

} // namespace report
