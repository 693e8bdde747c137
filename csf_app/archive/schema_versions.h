// SPDX-License-Identifier: GPL-3.0-or-later
// The versions of the archive's schema, oldest first: what the table TblItem holds in each. A
// later version only appends fields, so a file of any version holds the fields of every earlier
// one in the same places, and a program reads the fields it knows from a file of a later version.
// Every version so far has the one table TblItem with its indexes TblItemID and TblItemName.
//
// A new field: append it to tbl_item::kAppendedFields and add a version here whose fieldCount
// takes it in; the upgrade step of that version (item_schema.cpp) then adds its column, empty
// in every stored record.
#pragma once

#include "csf_app/calc/tbl_item_fields.h"

#include <array>
#include <cstddef>

namespace csf {

struct SchemaVersion {
    int number;             // kept in the file (SQLite's user_version)
    std::size_t fieldCount; // TblItem holds the first fieldCount fields of tblItemFields()
};

inline constexpr std::array<SchemaVersion, 3> kSchemaVersions{{
    {0, 129}, // the fields up to the antibody groups
    {1, 130}, // SAMPLE_DATE, the date the sample was taken
    {2, 131}, // ERY_C, the erythrocyte count of the CSF
}};

inline constexpr int kCurrentSchemaVersion = kSchemaVersions.back().number;

constexpr bool versionsAppendFields() {
    for (std::size_t i = 0; i < kSchemaVersions.size(); ++i)
        if (kSchemaVersions[i].number != static_cast<int>(i) ||
            (i > 0 && kSchemaVersions[i].fieldCount <= kSchemaVersions[i - 1].fieldCount))
            return false;
    return kSchemaVersions.front().fieldCount == static_cast<std::size_t>(tbl_item::kAppendedFieldsStart);
}
static_assert(versionsAppendFields(), "versions are numbered 0, 1, 2, ... and each appends fields");
static_assert(kSchemaVersions.back().fieldCount == static_cast<std::size_t>(tbl_item::kFieldCount),
              "a field added to TblItem needs a schema version that takes it in");

} // namespace csf
