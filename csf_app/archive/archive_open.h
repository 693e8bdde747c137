// SPDX-License-Identifier: GPL-3.0-or-later
// An archive named on a command line or in the settings: a PostgreSQL connection string or URI
// ("postgresql://host/db", "postgres://…", "service=lab", "host=… dbname=…"), or else the path of
// an ITEM.DB file, which is locked as the CSF app locks it while it is open here.
#pragma once

#include "csf_app/archive/archive_lock.h"
#include "csf_app/archive/archive_store.h"

#include <memory>
#include <string>

namespace csf {

struct OpenedArchive {
    std::unique_ptr<ArchiveLock> lock; // for a file
    std::unique_ptr<ArchiveStore> store;
};

// Whether `where` names a PostgreSQL server rather than a file.
bool namesPostgresArchive(const std::string& where);

// Opens (a missing file is created). Throws ArchiveInUseError when a running CSF app holds the
// file, ArchiveError when it cannot be opened.
OpenedArchive openArchive(const std::string& where);

} // namespace csf
