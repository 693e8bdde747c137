// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/archive/item_store.h"

#include "csf_app/archive/archive_error.h"
#include "csf_app/archive/archive_list.h"
#include "csf_app/archive/item_schema.h"
#include "csf_app/archive/schema_versions.h"
#include "csf_app/archive/sqlite_session.h"

#include <algorithm>
#include <array>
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

// The stored value for field `f`, or nothing when it does not fit.
std::optional<Value> readValue(sqlite3_value* stored, const FieldDef& f) {
    const int kind = sqlite3_value_type(stored);
    if (kind == SQLITE_NULL)
        return Value{};
    const auto text = [&] {
        const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(stored));
        return std::string(t ? t : "", static_cast<std::size_t>(sqlite3_value_bytes(stored)));
    };
    switch (f.type) {
    case FieldType::Integer:
    case FieldType::AutoInc: {
        const std::int64_t n = sqlite3_value_int64(stored);
        if (kind != SQLITE_INTEGER || n < std::numeric_limits<std::int32_t>::min() ||
            n > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        return Value{static_cast<std::int32_t>(n)};
    }
    case FieldType::Double:
        if (kind != SQLITE_FLOAT && kind != SQLITE_INTEGER)
            return std::nullopt;
        return Value{sqlite3_value_double(stored)};
    case FieldType::String:
        if (kind != SQLITE_TEXT)
            return std::nullopt;
        return Value{text()};
    case FieldType::Date:
        if (kind != SQLITE_TEXT)
            return std::nullopt;
        try {
            return Value{parseDate(text())};
        } catch (const FieldError&) {
            return std::nullopt;
        }
    case FieldType::Boolean: {
        const std::int64_t n = sqlite3_value_int64(stored);
        if (kind != SQLITE_INTEGER || (n != 0 && n != 1))
            return std::nullopt;
        return Value{n == 1};
    }
    }
    return std::nullopt;
}

ArchiveDamagedError misfit(const std::filesystem::path& archive, const std::string& which,
                           const FieldDef& f) {
    return ArchiveDamagedError("The archive " + archive.string() + " cannot be loaded: " + which +
                               " holds a value that does not fit the field \"" + f.name + "\".");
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

void ItemStore::scan(const std::string& where, const std::function<void(const Statement&)>& row,
                     const std::function<void(Statement&)>& bind) const {
    const Session& s = *session_;
    const std::string doing = "read";
    s.exec("BEGIN", doing);
    try {
        Statement rows(s, "SELECT * FROM \"TblItem\"" + where + " ORDER BY \"ID\"", doing);
        if (bind)
            bind(rows);
        while (rows.step())
            row(rows);
        s.exec("COMMIT", doing);
    } catch (...) {
        s.rollback();
        throw;
    }
}

Record ItemStore::readRecord(const Statement& row, const std::string& which) const {
    Record r;
    const auto fields = fieldsOfVersion(version_);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto v = readValue(row.columnValue(static_cast<int>(i)), fields[i]);
        if (!v)
            throw misfit(path_, which, fields[i]);
        r.setValue(static_cast<int>(i), *v);
    }
    return r;
}

std::int64_t ItemStore::nextId() const {
    Statement seq(*session_, "SELECT seq FROM sqlite_sequence WHERE name = 'TblItem'", "read");
    const std::int64_t last = seq.step() ? seq.columnInteger(0) : 0;
    // The counter only matters up to the highest ID a record can hold.
    return std::min<std::int64_t>(last, std::numeric_limits<std::int32_t>::max()) + 1;
}

ItemStore::Contents ItemStore::load() const {
    Contents out;
    scan("", [&](const Statement& row) {
        out.records.push_back(readRecord(row, "record " + std::to_string(out.records.size() + 1)));
    });
    out.nextId = nextId();
    return out;
}

void ItemStore::checkValues() const {
    const auto fields = fieldsOfVersion(version_);
    std::size_t position = 0;
    scan("", [&](const Statement& row) {
        ++position;
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (!readValue(row.columnValue(static_cast<int>(i)), fields[i]))
                throw misfit(path_, "record " + std::to_string(position), fields[i]);
    });
}

ItemStore::Keys ItemStore::keys() const {
    Keys out;
    const std::array<FieldName, 3> keyFields = {"ID", "Satzart", "CSF_ITEM_ID"};
    const auto fields = tblItemFields();
    Statement rows(*session_, "SELECT \"ID\", \"Satzart\", \"CSF_ITEM_ID\" FROM \"TblItem\"", "read");
    while (rows.step()) {
        std::array<Value, 3> v;
        for (std::size_t c = 0; c < keyFields.size(); ++c) {
            const auto value = readValue(rows.columnValue(static_cast<int>(c)), fields[keyFields[c].index()]);
            if (!value)
                throw misfit(path_, "record " + std::to_string(out.keys.size() + 1),
                             fields[keyFields[c].index()]);
            v[c] = *value;
        }
        const auto integer = [](const Value& x) {
            const auto* n = std::get_if<std::int32_t>(&x);
            return n ? std::optional(*n) : std::nullopt;
        };
        out.keys.push_back({std::get<std::int32_t>(v[0]), integer(v[1]), integer(v[2])});
    }
    out.nextId = nextId();
    return out;
}

Record ItemStore::fetch(std::int32_t id) const {
    std::optional<Record> found;
    scan(
        " WHERE \"ID\" = ?",
        [&](const Statement& row) { found = readRecord(row, "the record with ID " + std::to_string(id)); },
        [&](Statement& query) { query.bindInteger(1, id); });
    if (!found)
        throw ArchiveError("Cannot read the archive " + path_.string() + ": the record with ID " +
                           std::to_string(id) + " is not there.");
    return std::move(*found);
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
