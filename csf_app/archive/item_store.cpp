// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/archive/item_store.h"

#include "csf_app/archive/archive_error.h"
#include "csf_app/archive/archive_list.h"
#include "csf_app/archive/item_schema.h"
#include "csf_app/archive/schema_versions.h"
#include "csf_app/archive/sqlite_session.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <limits>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <unistd.h>

namespace csf {

namespace {

void bindRecord(Statement& stmt, const Record& r) {
    const auto fields = tblItemFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const int p = static_cast<int>(i) + 1;
        const Value& v = r.value(static_cast<int>(i));
        if (const auto* n = std::get_if<std::int32_t>(&v))
            stmt.bindInteger(p, *n);
        else if (const auto* d = std::get_if<double>(&v))
            stmt.bindDouble(p, *d);
        else if (const auto* s = std::get_if<std::string>(&v))
            stmt.bindText(p, *s);
        else if (const auto* b = std::get_if<bool>(&v))
            stmt.bindInteger(p, *b ? 1 : 0);
        else if (const auto* date = std::get_if<Date>(&v))
            stmt.bindText(p, formatDate(*date));
        else
            stmt.bindNull(p);
    }
}

// The value of column `col` for field `f`, or nothing when the stored value does not fit.
std::optional<Value> readValue(const Statement& stmt, int col, const FieldDef& f) {
    const int kind = stmt.columnType(col);
    if (kind == SQLITE_NULL)
        return Value{};
    switch (f.type) {
    case FieldType::Integer:
    case FieldType::AutoInc: {
        const std::int64_t n = stmt.columnInteger(col);
        if (kind != SQLITE_INTEGER || n < std::numeric_limits<std::int32_t>::min() ||
            n > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        return Value{static_cast<std::int32_t>(n)};
    }
    case FieldType::Double:
        if (kind != SQLITE_FLOAT && kind != SQLITE_INTEGER)
            return std::nullopt;
        return Value{stmt.columnDouble(col)};
    case FieldType::String:
        if (kind != SQLITE_TEXT)
            return std::nullopt;
        return Value{stmt.columnText(col)};
    case FieldType::Date:
        if (kind != SQLITE_TEXT)
            return std::nullopt;
        try {
            return Value{parseDate(stmt.columnText(col))};
        } catch (const FieldError&) {
            return std::nullopt;
        }
    case FieldType::Boolean: {
        const std::int64_t n = stmt.columnInteger(col);
        if (kind != SQLITE_INTEGER || (n != 0 && n != 1))
            return std::nullopt;
        return Value{n == 1};
    }
    }
    return std::nullopt;
}

} // namespace

ItemStore::ItemStore(std::filesystem::path path, Access access)
    : path_(std::move(path)), readOnly_(access == Access::ReadOnly) {
    std::signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails with EFBIG
    std::error_code ec;
    const bool exists = std::filesystem::exists(path_, ec);
    if (ec)
        throw ArchiveError("Cannot look for the archive " + path_.string() + ": " + ec.message());
    if (readOnly_) {
        if (::access(path_.c_str(), R_OK) != 0)
            throw ArchiveError("Cannot open the archive " + path_.string() + ": " + std::strerror(errno));
        session_ = std::make_unique<Session>(path_, SQLITE_OPEN_READONLY, path_, "open");
        version_ = csf::schemaVersion(*session_);
        checkSchema(*session_, fieldsOfVersion(version_),
                    version_ > kCurrentSchemaVersion ? LaterFields::Allowed : LaterFields::Refused);
        return;
    }
    if (!exists)
        createEmptyArchive(path_);
    else if (::access(path_.c_str(), R_OK | W_OK) != 0)
        throw ArchiveError("Cannot open the archive " + path_.string() + ": " + std::strerror(errno));

    session_ = std::make_unique<Session>(path_, SQLITE_OPEN_READWRITE, path_, "open");
    session_->exec("PRAGMA synchronous = FULL", "open");
    upgradeSchema(*session_);
    version_ = kCurrentSchemaVersion;
    checkSchema(*session_, tblItemFields(), LaterFields::Refused);
    session_->exec(archiveListIndexSql(), "open");
}

ItemStore::~ItemStore() = default;

ItemStore::Contents ItemStore::load() const {
    const Session& s = *session_;
    const std::string doing = "read";
    Contents out;
    s.exec("BEGIN", doing);
    try {
        Statement rows(s, "SELECT * FROM \"TblItem\" ORDER BY \"ID\"", doing);
        const auto fields = fieldsOfVersion(version_);
        while (rows.step()) {
            Record r;
            for (std::size_t i = 0; i < fields.size(); ++i) {
                const auto v = readValue(rows, static_cast<int>(i), fields[i]);
                if (!v)
                    throw ArchiveDamagedError("The archive " + path_.string() + " cannot be loaded: record " +
                                              std::to_string(out.records.size() + 1) +
                                              " holds a value that does not fit the field \"" +
                                              fields[i].name + "\".");
                r.setValue(static_cast<int>(i), *v);
            }
            out.records.push_back(std::move(r));
        }
        Statement seq(s, "SELECT seq FROM sqlite_sequence WHERE name = 'TblItem'", doing);
        const std::int64_t last = seq.step() ? seq.columnInteger(0) : 0;
        // The counter only matters up to the highest ID a record can hold.
        out.nextId = std::min<std::int64_t>(last, std::numeric_limits<std::int32_t>::max()) + 1;
        s.exec("COMMIT", doing);
    } catch (...) {
        s.rollback();
        throw;
    }
    return out;
}

void ItemStore::requireWritable(const std::string& doing) const {
    if (readOnly_)
        throw ArchiveError("Cannot " + doing + " the archive " + path_.string() +
                           ": it is open for reading only.");
}

void ItemStore::writeAll(const std::vector<Record>& records, std::int64_t nextId) {
    const Session& s = *session_;
    const std::string doing = "write";
    requireWritable(doing);
    inTransaction(s, doing, [&] {
        s.exec("DELETE FROM \"TblItem\"", doing);
        Statement insert(s, insertSql(), doing);
        for (const Record& r : records) {
            bindRecord(insert, r);
            insert.step();
            insert.reset();
        }
        // Keeps the counter above IDs of deleted records, so they are never handed out again.
        Statement seq(s, "UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = 'TblItem'", doing);
        seq.bindInteger(1, nextId - 1);
        seq.step();
    });
}

void ItemStore::recordPosted(const Record& record) {
    const Session& s = *session_;
    const std::string doing = "write";
    requireWritable(doing);
    inTransaction(s, doing, [&] {
        Statement insert(s, insertSql(), doing);
        bindRecord(insert, record);
        insert.step();
    });
}

void ItemStore::recordDeleted(std::int32_t id) {
    const Session& s = *session_;
    const std::string doing = "delete a record from";
    requireWritable(doing);
    inTransaction(s, doing, [&] {
        Statement del(s, "DELETE FROM \"TblItem\" WHERE \"ID\" = ?", doing);
        del.bindInteger(1, id);
        del.step();
    });
}

std::filesystem::path keepDamagedAside(const std::filesystem::path& path, std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::path aside = path;
    aside += std::string(".damaged-") + stamp;
    for (int n = 2; std::filesystem::exists(aside); ++n) {
        aside = path;
        aside += std::string(".damaged-") + stamp + "-" + std::to_string(n);
    }
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    if (ec)
        throw ArchiveError("Cannot move the damaged archive " + path.string() + " aside to " +
                           aside.string() + ": " + ec.message());
    std::filesystem::path journal = path, asideJournal = aside;
    journal += "-journal";
    asideJournal += "-journal";
    if (std::filesystem::exists(journal))
        std::filesystem::rename(journal, asideJournal, ec);
    return aside;
}

} // namespace csf
