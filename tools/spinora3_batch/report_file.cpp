// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/spinora3_batch/report_file.h"

#include "csf_app/report/report_pdf.h"

namespace batch {

void writeReportFile(const csf::RecordDerivation& derivation, const Options& options) {
    if (options.report.empty())
        return;
    report::writeReportPdf({derivation, {}, {}}, options.report);
}

} // namespace batch
