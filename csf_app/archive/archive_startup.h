// SPDX-License-Identifier: GPL-3.0-or-later
// The archive's part of the main window's creation, after ITEM.DB is loaded.
#pragma once

#include "csf_app/archive/archive_table.h"
#include "csf_app/archive/example_cases.h"
#include "csf_app/archive/record_numbers.h"

namespace csf {

// In order: the table unfiltered (in ID order); the example cases written (init_Examples);
// LastID set from the table; the filter text "Satzart = 1" with the flag clear, so no view is
// on until the user enters one. An error of the example cases is passed on after the
// remaining steps have run.
void startArchive(ArchiveTable& TblItem, ExampleTable& Bsp_arr, bool& CalcEnabled, RecordNumbers& numbers);

} // namespace csf
