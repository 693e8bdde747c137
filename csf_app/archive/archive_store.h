// SPDX-License-Identifier: GPL-3.0-or-later
// The archive's store, whatever keeps it: ITEM.DB on SQLite (ItemStore) or a table on a
// PostgreSQL server (PgItemStore). The table TblItem reads its records from it and writes every
// post and delete to it; each write is one committed transaction.
#pragma once

#include "csf_app/archive/archive_table.h"

#include <cstdint>
#include <vector>

namespace csf {

class ArchiveStore : public ArchiveTable::Sink, public ArchiveTable::Source {
public:
    struct Contents {
        std::vector<Record> records; // in ID order
        std::int64_t nextId = 1;     // the auto-increment counter, above every ID ever handed out
    };
    // The key of every record (ID, kind, record number) with the counter, for ArchiveTable::attach.
    struct Keys {
        std::vector<ArchiveTable::Key> keys;
        std::int64_t nextId = 1;
    };

    // Every record with the counter. Throws ArchiveDamagedError for a value that does not fit
    // its field.
    virtual Contents load() const = 0;
    // Reads every value of every record without keeping them: throws ArchiveDamagedError, as
    // load() would, for a value that does not fit its field.
    virtual void checkValues() const = 0;
    virtual Keys keys() const = 0;
    // Writes the whole table, replacing every record, in one transaction.
    virtual void writeAll(const std::vector<Record>& records, std::int64_t nextId) = 0;
    // Whether every write throws.
    virtual bool readOnly() const = 0;
};

} // namespace csf
