// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_file.h"

#include "report_pdf.h"

namespace batch {

void writeReportFile(const csf::Record& record, const Options& options) {
    if (options.report.empty())
        return;
    report::writeReportPdf({record, {}, options.kappaCutoff, {}}, options.report);
}

} // namespace batch
