// SPDX-License-Identifier: GPL-3.0-or-later
// ITEM.DB, the archive file, on SQLite: one table "TblItem" whose columns are the archive's
// fields in stored order (SQLite's own schema holds the field definitions), the indexes
// TblItemID and TblItemName, one row per record, NULL for an empty value. Every post and
// delete is one committed transaction, so a killed program loses nothing that was posted.
#pragma once

#include "csf_app/archive/archive_store.h"

#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace csf {

class Session;

class Statement;

class ItemStore : public ArchiveStore {
public:
    enum class Access { ReadWrite, ReadOnly };

    // Opens the archive file; a missing one is created with the definitions and no records
    // (written under a temporary name and then renamed, so no half-made file is left), one of an
    // earlier schema version is upgraded in place.
    // Throws ArchiveDamagedError when the file is not an archive of these fields (damaged,
    // not a database, other schema), ArchiveNewerError when it comes from a later version of
    // the program, ArchiveError when it cannot be read or written.
    // From here on a file-size limit of the process (ulimit -f) makes a write fail, reported like
    // a full disk, instead of ending the process and losing the record being typed.
    //
    // Access::ReadOnly opens an existing file of any schema version without changing it: its
    // records come with the fields this program knows, the others empty; every write throws.
    explicit ItemStore(std::filesystem::path path, Access access = Access::ReadWrite);
    ~ItemStore() override;
    ItemStore(const ItemStore&) = delete;
    ItemStore& operator=(const ItemStore&) = delete;

    const std::filesystem::path& path() const { return path_; }
    bool readOnly() const override { return readOnly_; }
    // The schema version of the file.
    int schemaVersion() const { return version_; }

    Contents load() const override;
    void checkValues() const override;
    Keys keys() const override;

    // One record; throws ArchiveError when it is not there, ArchiveDamagedError when a value does
    // not fit its field.
    Record fetch(std::int32_t id) const override;

    void writeAll(const std::vector<Record>& records, std::int64_t nextId) override;

    void recordPosted(const Record& record) override;
    void recordDeleted(std::int32_t id) override;

private:
    void requireWritable(const std::string& doing) const;
    // Runs `row` on every record (in ID order) that the condition `where` (with its parameters
    // bound by `bind`) selects, in one read transaction.
    void scan(const std::string& where, const std::function<void(const Statement&)>& row,
              const std::function<void(Statement&)>& bind = {}) const;
    // The record in `row`, named `which` in the message when a value does not fit.
    Record readRecord(const Statement& row, const std::string& which) const;
    std::int64_t nextId() const;

    std::filesystem::path path_;
    bool readOnly_;
    int version_ = 0;
    std::unique_ptr<Session> session_;
};

// Renames a damaged archive to "<name>.damaged-YYYYMMDD-HHMMSS" (local time `now`, with "-2",
// "-3", ... added if that name is taken) beside it, together with its journal if there is one.
// Returns the new name; throws ArchiveError when the rename fails.
std::filesystem::path keepDamagedAside(const std::filesystem::path& path, std::time_t now);

} // namespace csf
