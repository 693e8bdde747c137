// SPDX-License-Identifier: GPL-3.0-or-later
// The three kinds of record in the archive table, told apart by the field Satzart, and the
// view filter that shows the records of one kind.
#pragma once

#include "csf_app/archive/archive_table.h"

#include <string_view>

namespace csf {

enum class RecordKind {
    Archive = 1, // archived by "Save to Archive"
    Example = 2, // one of the five built-in example cases
    Work = 3,    // the user's own interpretation in progress
};

// The record field that holds the kind.
inline constexpr FieldName kRecordKindField = "Satzart";

// The filter text of the view on the records of one kind.
constexpr std::string_view viewFilter(RecordKind kind) {
    switch (kind) {
    case RecordKind::Archive:
        return "Satzart = 1";
    case RecordKind::Example:
        return "Satzart = 2";
    case RecordKind::Work:
        return "Satzart = 3";
    }
    return {};
}

// Whether the table shows the view on the records of this kind.
inline bool showsView(const ArchiveTable& table, RecordKind kind) {
    return table.filtered() && table.filterText() == viewFilter(kind);
}

// Sets the kind of the table's current record, which is being edited or appended.
inline void setRecordKind(ArchiveTable& table, RecordKind kind) {
    table.setInteger(kRecordKindField, static_cast<int>(kind));
}

} // namespace csf
