// SPDX-License-Identifier: GPL-3.0-or-later
// The individual writers behind createWorkbookWriter().
#pragma once

#include "cohort_stats/core/workbook/workbook_writer.h"

namespace cohort {

std::unique_ptr<WorkbookWriter> createXlsxWriter(const std::filesystem::path& path);
std::unique_ptr<WorkbookWriter> createXlsWriter(const std::filesystem::path& path);

} // namespace cohort
