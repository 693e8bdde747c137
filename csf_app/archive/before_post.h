// SPDX-License-Identifier: GPL-3.0-or-later
// TblItemBeforePost: the rule that completes every archive record before it is posted,
// whoever posts it (a button, the navigator, a view change, the example loader).
#pragma once

#include "csf_app/archive/archive_table.h"

namespace csf {

// On the pending record: an empty name (or one of blanks and control characters only) becomes
// the count of records in the view in force plus one; the remarks become "_", "_" and two
// spaces; then the recalculation chain runs. An error of the chain aborts the post.
void TblItemBeforePost(ArchiveTable& table);

} // namespace csf
