// SPDX-License-Identifier: GPL-3.0-or-later
// The CSF report drawn with cairo and pango: one A4 page, two when antibody results are
// present. The diagrams are drawn from their SVG documents by librsvg, so they stay vectors
// and their labels stay text.
#pragma once

#include "csf_app/report/a4_paper.h"
#include "csf_app/report/report_input.h"

#include <string>
#include <vector>

namespace report {

// The paper the report is put on and which of its pages: each A4 page is scaled by one factor
// (the largest that fits) and centred, so that nothing is distorted; on A4 it is the page itself.
struct PaperLayout {
    double width = kA4Width; // points
    double height = kA4Height;
    int firstPage = 1; // 1-based, inclusive
    int lastPage = 0;  // 0: up to the report's last page
};

// Writes the report as a PDF file (through a temporary name, then renamed). Throws
// std::runtime_error with a message for a person when it cannot be written.
void writeReportPdf(const ReportInput& input, const std::string& path, const PaperLayout& paper = {});

// The report as PDF bytes: the same vector drawing whether saved or printed. Throws
// std::runtime_error when the paper is empty or the pages chosen are not in the report.
std::string reportPdf(const ReportInput& input, const PaperLayout& paper = {});

// How many pages the report of this input has.
int reportPageCount(const ReportInput& input);

// Each character of the report's text that its named fonts cannot draw, one line each naming the
// character and its text, each once; empty when every character is covered.
std::vector<std::string> reportGlyphProblems(const ReportInput& input);

} // namespace report
