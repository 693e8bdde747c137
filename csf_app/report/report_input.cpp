// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/report/report_input.h"

#include <chrono>

namespace report {

std::string programVersion() {
    return "Spinora3 " CSF_PROGRAM_VERSION;
}

std::string todayText() {
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    return csf::formatDate(std::chrono::year_month_day(today));
}

} // namespace report
