// SPDX-License-Identifier: GPL-3.0-or-later
// Sends a finished PDF document to a CUPS print queue as one job, so that the printer gets the
// report's own vector pages. Plain C++ over libcups.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace report {

struct PrintJob {
    std::string printer; // the CUPS queue name
    std::string title;   // the job's name in the queue
    // IPP job options, for example {"copies", "2"}, {"sides", "two-sided-long-edge"}, {"media", "A4"}.
    std::vector<std::pair<std::string, std::string>> options;
};

// Submits `pdf` as the job's one document and returns the job's number. Throws
// std::runtime_error with CUPS's reason when the queue refuses or cannot be reached.
int submitPdf(const PrintJob& job, const std::string& pdf);

} // namespace report
