// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/archive/before_post.h"

#include "csf_app/calc/recalculation.h"

#include <algorithm>
#include <string>

namespace csf {

namespace {

bool blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= 32; });
}

} // namespace

void TblItemBeforePost(ArchiveTable& table) {
    if (blank(table.current()->asString("NAME")))
        table.setString("NAME", std::to_string(table.recordCount() + 1));
    table.setString("BEM_1", "_");
    table.setString("BEM_2", "_");
    table.setString("BEM_3", "  ");
    table.modify([](Record& r) { recalc_Datensatz(r, true); });
}

} // namespace csf
