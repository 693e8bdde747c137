// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/archive/archive_open.h"

#include "csf_app/archive/item_store.h"
#include "csf_app/archive/pg_item_store.h"

namespace csf {

bool namesPostgresArchive(const std::string& where) {
    // libpq's key=value strings always hold "="; a file name given here never needs one.
    return where.starts_with("postgresql://") || where.starts_with("postgres://") ||
           where.find('=') != std::string::npos;
}

OpenedArchive openArchive(const std::string& where) {
    OpenedArchive out;
    if (namesPostgresArchive(where)) {
        out.store = std::make_unique<PgItemStore>(where);
    } else {
        out.lock = std::make_unique<ArchiveLock>(where);
        out.store = std::make_unique<ItemStore>(where);
    }
    return out;
}

} // namespace csf
