// SPDX-License-Identifier: GPL-3.0-or-later
// Running out of memory while reading a workbook (a hostile or absurd file) becomes a
// WorkbookError naming the file, like every other reason a workbook cannot be read.
#pragma once

#include "cohort_stats/core/workbook/workbook.h"
#include "cohort_stats/core/workbook/workbook_messages.h"

#include <memory>
#include <new>
#include <string>

namespace cohort {

// Runs `read`, turning an allocation failure into a WorkbookError naming `label`.
template <typename Read> auto namingFileOnAllocationFailure(const std::string& label, Read read) {
    try {
        return read();
    } catch (const std::bad_alloc&) {
        throw WorkbookError(outOfMemoryMessage(label));
    }
}

// The workbook with each of its cursors guarded the same way.
std::unique_ptr<Workbook> guardAllocations(std::unique_ptr<Workbook> workbook);

} // namespace cohort
