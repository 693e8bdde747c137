// SPDX-License-Identifier: GPL-3.0-or-later
// The archive on a PostgreSQL server, shared by several workstations: the table "TblItem" with one
// column per archive field in stored order (NULL for an empty value) and a column "RowVersion",
// and "ArchiveSchema", one row with the schema version of the table (kSchemaVersions) and the
// highest ID ever handed out. A table of an earlier version is upgraded one version per
// transaction, as ITEM.DB is.
//
// The server hands out the IDs of new records, so they are unique across workstations. A change
// or delete is written only when the record is as this store last read it (its RowVersion):
// otherwise ArchiveConflictError, and nothing is overwritten.
//
// The server is named by a libpq connection string or URI ("postgresql://host/db", "service=lab");
// the password, if one is needed, comes from libpq itself (~/.pgpass, PGPASSFILE, a service file) or
// the server trusts peer or Kerberos authentication: this class never sees, stores or shows one, and
// its messages name the database and host only. TLS follows the string's sslmode.
#pragma once

#include "csf_app/archive/archive_store.h"

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

struct pg_conn;
struct pg_result;

namespace csf {

class PgItemStore : public ArchiveStore {
public:
    // Connects and creates or upgrades the tables. Throws ArchiveNewerError when the tables come
    // from a later version of the program, ArchiveError when the server cannot be reached or refuses.
    explicit PgItemStore(const std::string& connection);
    ~PgItemStore() override;
    PgItemStore(const PgItemStore&) = delete;
    PgItemStore& operator=(const PgItemStore&) = delete;

    // "database <name> on <host>", for messages.
    const std::string& name() const { return name_; }

    Contents load() const override;
    void checkValues() const override;
    Keys keys() const override;
    Record fetch(std::int32_t id) const override;
    void writeAll(const std::vector<Record>& records, std::int64_t nextId) override;
    void recordPosted(const Record& record) override;
    void recordDeleted(std::int32_t id) override;
    std::optional<std::int32_t> claimId() override;
    bool readOnly() const override { return false; }

private:
    class Result;
    Result run(const std::string& sql, const std::vector<const char*>& params,
               const std::string& doing) const;
    void inTransaction(const std::string& doing, const std::function<void()>& body) const;
    void createOrUpgrade();
    // Writes the record: a new one, or the change of the version read last, or any (`blind`).
    void write(const Record& record, bool blind, const std::string& doing) const;
    // Remembers the version of the record read in row `row`: its ID and version in those columns.
    void remember(const Result& rows, int row, int idCol, int versionCol) const;
    Record readRow(const Result& rows, int row, const std::string& which) const;
    std::int64_t nextId() const;

    pg_conn* conn_ = nullptr;
    std::string name_;
    // The RowVersion of each record as last read or written here.
    mutable std::unordered_map<std::int32_t, std::int64_t> versions_;
};

} // namespace csf
