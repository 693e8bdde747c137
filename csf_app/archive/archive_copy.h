// SPDX-License-Identifier: GPL-3.0-or-later
// Copying the records of one archive into another (ITEM.DB into a PostgreSQL archive or back):
// records are matched by ID; one that the target holds already, equal, is not copied again, and
// one it holds with other values is left alone and named, never overwritten. Every copied record
// is read back from the target and compared.
#pragma once

#include "csf_app/archive/archive_store.h"

#include <cstdint>
#include <vector>

namespace csf {

struct ArchiveCopy {
    int copied = 0;                      // written into the target
    int alreadyThere = 0;                // held by the target, equal
    std::vector<std::int32_t> differing; // IDs the target holds with other values: not copied
};

// Throws ArchiveError when a record cannot be read or written, or a copied record reads back
// from the target other than it was.
ArchiveCopy copyArchive(const ArchiveStore& from, ArchiveStore& to);

} // namespace csf
