// SPDX-License-Identifier: GPL-3.0-or-later
// The record-number counter LastID of the CSF app and get_NextID, which hands out the numbers
// of archive records and work records (100 and up; the examples carry 1 to 5).
#pragma once

#include "csf_app/archive/archive_table.h"

#include <cstdint>

namespace csf {

class RecordNumbers {
public:
    // The last record number handed out.
    std::int32_t LastID = 99;

    // LastID + 1, stored back into LastID. Throws ArchiveError, changing nothing, when LastID is
    // the highest number a record can hold.
    std::int32_t get_NextID();

    // Sets LastID at start from every record of the table, whatever its filter: the highest
    // CSF_ITEM_ID in use (an empty number counts as 0), at least 99. Taking the highest rather
    // than the last record's number keeps new numbers unique when the last record is an
    // unnumbered work record.
    void setFrom(const ArchiveTable& table);
};

} // namespace csf
