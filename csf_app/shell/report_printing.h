// SPDX-License-Identifier: GPL-3.0-or-later
// Printing the report as the print dialog set the printer up: the report's own vector pages,
// scaled to the chosen paper, the chosen pages; to a PDF file when the printer writes one,
// otherwise to the CUPS queue as a PDF job.
#pragma once

#include "csf_app/report/cups_print_job.h"
#include "csf_app/report/report_pdf.h"

#include <QString>

class QPrinter;

// The paper and the pages the printer was set up with.
report::PaperLayout paperLayoutOf(const QPrinter& printer);

// The CUPS job of the printer's choices: copies and their collation, sides, paper, colour.
report::PrintJob printJobOf(const QPrinter& printer);

// Prints and returns where the report went (the file or the printer's name). Throws
// std::runtime_error with a message for a person when it could not be printed.
QString printReport(const QPrinter& printer, const report::ReportInput& input);
