// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/report/cups_print_job.h"

#include <cups/cups.h>

#include <stdexcept>

namespace report {

namespace {

struct Options {
    int count = 0;
    cups_option_t* list = nullptr;
    ~Options() { cupsFreeOptions(count, list); }
};

std::runtime_error refused(const PrintJob& job, const char* step) {
    return std::runtime_error("The printer \"" + job.printer + "\" " + step + ": " + cupsLastErrorString());
}

} // namespace

int submitPdf(const PrintJob& job, const std::string& pdf) {
    Options options;
    for (const auto& [name, value] : job.options)
        options.count = cupsAddOption(name.c_str(), value.c_str(), options.count, &options.list);
    const int id =
        cupsCreateJob(CUPS_HTTP_DEFAULT, job.printer.c_str(), job.title.c_str(), options.count, options.list);
    if (id == 0)
        throw refused(job, "did not take the job");
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, job.printer.c_str(), id, job.title.c_str(), CUPS_FORMAT_PDF,
                          1) != HTTP_STATUS_CONTINUE ||
        cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.data(), pdf.size()) != HTTP_STATUS_CONTINUE) {
        cupsCancelJob2(CUPS_HTTP_DEFAULT, job.printer.c_str(), id, 0);
        throw refused(job, "did not take the report");
    }
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, job.printer.c_str()) != IPP_STATUS_OK)
        throw refused(job, "did not accept the report");
    return id;
}

} // namespace report
