// SPDX-License-Identifier: GPL-3.0-or-later
// The five built-in example cases and init_Examples, which writes them into the archive table
// as records of kind 2 (numbers 1 to 5) at every start, restoring changed and missing ones.
#pragma once

#include "csf_app/archive/archive_table.h"
#include "csf_app/calc/example_record.h"

#include <array>

namespace csf {

// Bsp_arr: ten entries, of which the first five hold the examples.
using ExampleTable = std::array<Tbeispiel_record, 10>;

// The example table with its five cases filled.
ExampleTable exampleTable();

// Fills Bsp_arr, clears the table's filtered flag and, for i = 1 to 5, finds the first record
// numbered i (or appends one with that number), writes example i into it as kind 2 with the
// remarks " ", " ", " ", recalculates and posts it. CalcEnabled is false while it runs and
// true afterwards, also when a step fails (the failed record's pending edit is dropped and the
// error passed on); the table ends on its first record.
void init_Examples(ArchiveTable& TblItem, ExampleTable& Bsp_arr, bool& CalcEnabled);

} // namespace csf
