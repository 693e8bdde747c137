// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/archive/record_numbers.h"

#include "csf_app/archive/archive_error.h"

#include <algorithm>
#include <limits>
#include <string>

namespace csf {

std::int32_t RecordNumbers::get_NextID() {
    if (LastID == std::numeric_limits<std::int32_t>::max())
        throw ArchiveError("No record number is left: the archive already holds the highest record number, " +
                           std::to_string(LastID) + ". The record has not been stored.");
    return ++LastID;
}

void RecordNumbers::setFrom(const ArchiveTable& table) {
    LastID = 99;
    for (const ArchiveTable::Key& k : table.keys())
        LastID = std::max(LastID, k.recordNumber.value_or(0));
}

} // namespace csf
