// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/workbook/temporary_output.h"

#include "cohort_stats/core/workbook/workbook.h"

namespace cohort {
namespace {

template <typename Step> void asWorkbookError(Step step) {
    try {
        step();
    } catch (const safe_file::Error& e) {
        throw WorkbookError(e.what());
    }
}

} // namespace

TemporaryOutput::TemporaryOutput(const std::filesystem::path& target) {
    asWorkbookError([&] { file_.emplace(target); });
}

void TemporaryOutput::write(std::string_view bytes) {
    asWorkbookError([&] { file_->write(bytes); });
}

void TemporaryOutput::commit() {
    asWorkbookError([&] { file_->commit(); });
}

} // namespace cohort
