// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/archive/tbl_item_indexes.h"

namespace csf {

namespace {

constexpr std::array<IndexDef, 2> kIndexes{{
    {"TblItemID", {{{"ID", false}}}, 1, true, true},
    {"TblItemName", {{{"Name", true}, {"Satzart", false}}}, 2, false, false},
}};

} // namespace

std::span<const IndexDef> tblItemIndexes() {
    return kIndexes;
}

} // namespace csf
