// SPDX-License-Identifier: GPL-3.0-or-later
// The layout of the report's pages on A4: header, patient, value table, diagrams beside the
// findings, interpretation, comment and footer on page 1; the antibodies on page 2.
#pragma once

#include "csf_app/report/a4_paper.h"
#include "csf_app/report/report_content.h"
#include "csf_app/report/report_diagrams.h"

#include <cairo.h>

#include <string>
#include <vector>

namespace report {

// Draws page `page` (1 or 2) of the report onto the context, in points from the top left; with
// `glyphProblems`, adds to it each character its text fonts cannot draw (see ReportPainter).
void drawReportPage(cairo_t* cr, const ReportContent& content, const DiagramDocuments& diagrams, int page,
                    std::vector<std::string>* glyphProblems = nullptr);

} // namespace report
