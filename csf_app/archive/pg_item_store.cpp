// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/archive/pg_item_store.h"

#include "csf_app/archive/archive_error.h"
#include "csf_app/archive/schema_versions.h"

#include <charconv>
#include <libpq-fe.h>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace csf {

namespace {

// The column of ID in a row of every field.
const int kIdColumn = FieldName("ID").index();

std::string sqlName(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

std::string_view pgType(FieldType type) {
    switch (type) {
    case FieldType::Integer:
    case FieldType::AutoInc:
        return "integer";
    case FieldType::Double:
        return "double precision";
    case FieldType::String:
        return "varchar(50)";
    case FieldType::Date:
        return "date";
    case FieldType::Boolean:
        return "boolean";
    }
    return {};
}

std::span<const FieldDef> fieldsOf(int version) {
    return tblItemFields().first(kSchemaVersions[static_cast<std::size_t>(version)].fieldCount);
}

std::string columnList() {
    std::string cols;
    for (const FieldDef& f : tblItemFields())
        cols += (cols.empty() ? "" : ", ") + sqlName(f.name);
    return cols;
}

// The text form of a value for a statement parameter; nothing for an empty value (NULL).
std::optional<std::string> parameterText(const Value& v) {
    if (const auto* n = std::get_if<std::int32_t>(&v))
        return std::to_string(*n);
    if (const auto* d = std::get_if<double>(&v)) {
        char buf[32];
        const auto end = std::to_chars(buf, buf + sizeof buf, *d).ptr; // the shortest exact form
        return std::string(buf, end);
    }
    if (const auto* s = std::get_if<std::string>(&v))
        return *s;
    if (const auto* b = std::get_if<bool>(&v))
        return std::string(*b ? "true" : "false");
    if (const auto* date = std::get_if<Date>(&v))
        return formatDate(*date);
    return std::nullopt;
}

// The value of a field from the server's text form, or nothing when it does not fit.
std::optional<Value> fieldValue(std::string_view text, const FieldDef& f) {
    const char* end = text.data() + text.size();
    switch (f.type) {
    case FieldType::Integer:
    case FieldType::AutoInc: {
        std::int32_t n = 0;
        const auto r = std::from_chars(text.data(), end, n);
        return r.ec == std::errc() && r.ptr == end ? std::optional(Value{n}) : std::nullopt;
    }
    case FieldType::Double: {
        double d = 0;
        const auto r = std::from_chars(text.data(), end, d);
        return r.ec == std::errc() && r.ptr == end ? std::optional(Value{d}) : std::nullopt;
    }
    case FieldType::String:
        return Value{std::string(text)};
    case FieldType::Date:
        try {
            return Value{parseDate(text)};
        } catch (const FieldError&) {
            return std::nullopt;
        }
    case FieldType::Boolean:
        if (text == "t" || text == "f")
            return Value{text == "t"};
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

// A result of the server, cleared when it goes out of scope.
class PgItemStore::Result {
public:
    explicit Result(PGresult* r) : r_(r, &PQclear) {}
    PGresult* get() const { return r_.get(); }
    int rows() const { return PQntuples(r_.get()); }
    bool isNull(int row, int col) const { return PQgetisnull(r_.get(), row, col) != 0; }
    std::string_view text(int row, int col) const {
        return {PQgetvalue(r_.get(), row, col), static_cast<std::size_t>(PQgetlength(r_.get(), row, col))};
    }

private:
    std::unique_ptr<PGresult, void (*)(PGresult*)> r_;
};

PgItemStore::PgItemStore(const std::string& connection) {
    conn_ = PQconnectdb(connection.c_str());
    if (!conn_)
        throw ArchiveError("Cannot reach the PostgreSQL archive: out of memory.");
    const char* db = PQdb(conn_);
    const char* host = PQhost(conn_);
    name_ = std::string("database ") + (db ? db : "?") + " on " + (host && *host ? host : "the local server");
    if (PQstatus(conn_) != CONNECTION_OK) {
        const std::string why = PQerrorMessage(conn_);
        PQfinish(conn_);
        conn_ = nullptr;
        throw ArchiveError("Cannot reach the PostgreSQL archive " + name_ + ": " +
                           why.substr(0, why.find('\n')));
    }
    try {
        run("SET client_encoding = 'UTF8'; SET DateStyle = 'ISO'; SET extra_float_digits = 3; "
            "SET client_min_messages = 'warning'",
            {}, "open");
        createOrUpgrade();
    } catch (...) {
        PQfinish(conn_);
        throw;
    }
}

PgItemStore::~PgItemStore() {
    PQfinish(conn_);
}

PgItemStore::Result PgItemStore::run(const std::string& sql, const std::vector<const char*>& params,
                                     const std::string& doing) const {
    Result r(params.empty() ? PQexec(conn_, sql.c_str())
                            : PQexecParams(conn_, sql.c_str(), static_cast<int>(params.size()), nullptr,
                                           params.data(), nullptr, nullptr, 0));
    const ExecStatusType status = r.get() ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        const std::string why = r.get() ? PQresultErrorMessage(r.get()) : PQerrorMessage(conn_);
        throw ArchiveError("Cannot " + doing + " the PostgreSQL archive " + name_ + ": " +
                           why.substr(0, why.find('\n')));
    }
    return r;
}

void PgItemStore::inTransaction(const std::string& doing, const std::function<void()>& body) const {
    run("BEGIN", {}, doing);
    try {
        body();
        run("COMMIT", {}, doing);
    } catch (...) {
        Result(PQexec(conn_, "ROLLBACK"));
        throw;
    }
}

void PgItemStore::createOrUpgrade() {
    const std::string doing = "set up";
    // The first program to come creates the tables; the row lock keeps a second one waiting.
    inTransaction(doing, [&] {
        run("CREATE TABLE IF NOT EXISTS \"ArchiveSchema\" (version integer NOT NULL, counter bigint NOT "
            "NULL)",
            {}, doing);
        run("LOCK TABLE \"ArchiveSchema\" IN EXCLUSIVE MODE", {}, doing);
        if (run("SELECT version FROM \"ArchiveSchema\"", {}, doing).rows() > 0)
            return;
        std::string create = "CREATE TABLE \"TblItem\" (";
        for (const FieldDef& f : tblItemFields())
            create += sqlName(f.name) + " " + std::string(pgType(f.type)) +
                      (f.type == FieldType::AutoInc ? " PRIMARY KEY" : "") + ", ";
        run(create + "\"RowVersion\" bigint NOT NULL DEFAULT 1)", {}, doing);
        run("CREATE INDEX \"TblItemName\" ON \"TblItem\" (lower(\"NAME\"), \"Satzart\")", {}, doing);
        const std::string version = std::to_string(kCurrentSchemaVersion);
        run("INSERT INTO \"ArchiveSchema\" VALUES ($1, 0)", {version.c_str()}, doing);
    });
    for (;;) {
        bool done = false;
        inTransaction("upgrade", [&] {
            const Result v = run("SELECT version FROM \"ArchiveSchema\" FOR UPDATE", {}, "upgrade");
            const int version = std::stoi(std::string(v.text(0, 0)));
            if (version > kCurrentSchemaVersion)
                throw ArchiveNewerError("The PostgreSQL archive " + name_ +
                                        " was written by a newer version of this program (schema version " +
                                        std::to_string(version) + "; this program knows up to version " +
                                        std::to_string(kCurrentSchemaVersion) + ").");
            done = version == kCurrentSchemaVersion;
            if (done)
                return;
            for (const FieldDef& f : fieldsOf(version + 1).subspan(fieldsOf(version).size()))
                run("ALTER TABLE \"TblItem\" ADD COLUMN " + sqlName(f.name) + " " +
                        std::string(pgType(f.type)),
                    {}, "upgrade");
            const std::string next = std::to_string(version + 1);
            run("UPDATE \"ArchiveSchema\" SET version = $1", {next.c_str()}, "upgrade");
        });
        if (done)
            return;
    }
}

Record PgItemStore::readRow(const Result& rows, int row, const std::string& which) const {
    Record r;
    const auto fields = tblItemFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const int col = static_cast<int>(i);
        if (rows.isNull(row, col))
            continue;
        const auto v = fieldValue(rows.text(row, col), fields[i]);
        if (!v)
            throw ArchiveDamagedError("The PostgreSQL archive " + name_ + " cannot be loaded: " + which +
                                      " holds a value that does not fit the field \"" + fields[i].name +
                                      "\".");
        r.setValue(col, *v);
    }
    return r;
}

std::int64_t PgItemStore::nextId() const {
    const Result c = run("SELECT counter FROM \"ArchiveSchema\"", {}, "read");
    const std::int64_t last = std::stoll(std::string(c.text(0, 0)));
    return std::min<std::int64_t>(last, std::numeric_limits<std::int32_t>::max()) + 1;
}

ArchiveStore::Contents PgItemStore::load() const {
    Contents out;
    inTransaction("read", [&] {
        const Result rows =
            run("SELECT " + columnList() + ", \"RowVersion\" FROM \"TblItem\" ORDER BY \"ID\"", {}, "read");
        for (int i = 0; i < rows.rows(); ++i) {
            out.records.push_back(readRow(rows, i, "record " + std::to_string(i + 1)));
            remember(rows, i, kIdColumn, static_cast<int>(tblItemFields().size()));
        }
        out.nextId = nextId();
    });
    return out;
}

void PgItemStore::checkValues() const {
    load();
}

ArchiveStore::Keys PgItemStore::keys() const {
    Keys out;
    inTransaction("read", [&] {
        const Result rows =
            run("SELECT \"ID\", \"Satzart\", \"CSF_ITEM_ID\", \"RowVersion\" FROM \"TblItem\"", {}, "read");
        const auto integer = [&](int row, int col) -> std::optional<std::int32_t> {
            if (rows.isNull(row, col))
                return std::nullopt;
            std::int32_t n = 0;
            const std::string_view t = rows.text(row, col);
            std::from_chars(t.data(), t.data() + t.size(), n);
            return n;
        };
        for (int i = 0; i < rows.rows(); ++i) {
            out.keys.push_back({*integer(i, 0), integer(i, 1), integer(i, 2)});
            remember(rows, i, 0, 3);
        }
        out.nextId = nextId();
    });
    return out;
}

Record PgItemStore::fetch(std::int32_t id) const {
    const std::string key = std::to_string(id);
    const Result rows = run("SELECT " + columnList() + ", \"RowVersion\" FROM \"TblItem\" WHERE \"ID\" = $1",
                            {key.c_str()}, "read");
    if (rows.rows() == 0)
        throw ArchiveError("Cannot read the PostgreSQL archive " + name_ + ": the record with ID " + key +
                           " is not there.");
    remember(rows, 0, kIdColumn, static_cast<int>(tblItemFields().size()));
    return readRow(rows, 0, "the record with ID " + key);
}

void PgItemStore::remember(const Result& rows, int row, int idCol, int versionCol) const {
    std::int32_t id = 0;
    std::int64_t version = 0;
    const std::string_view idText = rows.text(row, idCol), versionText = rows.text(row, versionCol);
    std::from_chars(idText.data(), idText.data() + idText.size(), id);
    std::from_chars(versionText.data(), versionText.data() + versionText.size(), version);
    versions_[id] = version;
}

void PgItemStore::write(const Record& record, bool blind, const std::string& doing) const {
    const auto fields = tblItemFields();
    std::vector<std::optional<std::string>> texts;
    std::string values, updates;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        texts.push_back(parameterText(record.value(static_cast<int>(i))));
        values += (i ? ", $" : "$") + std::to_string(i + 1);
        updates += (i ? ", " : "") + sqlName(fields[i].name) + " = $" + std::to_string(i + 1);
    }
    const std::int32_t id = record.asInteger("ID");
    const auto known = versions_.find(id);
    const std::string version = known == versions_.end() ? std::string() : std::to_string(known->second);
    std::vector<const char*> params;
    for (const auto& t : texts)
        params.push_back(t ? t->c_str() : nullptr);
    std::string sql;
    if (blind || known == versions_.end()) {
        sql =
            "INSERT INTO \"TblItem\" (" + columnList() + ") VALUES (" + values + ")" +
            (blind ? " ON CONFLICT (\"ID\") DO UPDATE SET \"RowVersion\" = \"TblItem\".\"RowVersion\" + 1, " +
                         updates
                   : std::string());
    } else {
        params.push_back(version.c_str());
        sql = "UPDATE \"TblItem\" SET " + updates + ", \"RowVersion\" = \"RowVersion\" + 1 WHERE \"ID\" = $" +
              std::to_string(kIdColumn + 1) + " AND \"RowVersion\" = $" + std::to_string(params.size());
    }
    const Result written = run(sql + " RETURNING \"RowVersion\"", params, doing);
    if (written.rows() == 0)
        throw ArchiveConflictError("The record with ID " + std::to_string(id) +
                                   " was changed or deleted at another workstation since it was read "
                                   "here. Nothing was overwritten; your values are still on screen.");
    const std::string idText = std::to_string(id);
    run("UPDATE \"ArchiveSchema\" SET counter = greatest(counter, $1)", {idText.c_str()}, doing);
    const std::string_view now = written.text(0, 0);
    std::from_chars(now.data(), now.data() + now.size(), versions_[id]);
}

void PgItemStore::recordPosted(const Record& record) {
    inTransaction("write", [&] { write(record, false, "write"); });
}

void PgItemStore::recordDeleted(std::int32_t id) {
    const std::string key = std::to_string(id);
    const auto known = versions_.find(id);
    const std::string version = known == versions_.end() ? std::string("0") : std::to_string(known->second);
    inTransaction("delete a record from", [&] {
        const Result gone =
            run("DELETE FROM \"TblItem\" WHERE \"ID\" = $1 AND \"RowVersion\" = $2 RETURNING \"ID\"",
                {key.c_str(), version.c_str()}, "delete a record from");
        if (gone.rows() == 0)
            throw ArchiveConflictError("The record with ID " + key +
                                       " was changed or deleted at another workstation since it was read "
                                       "here. Nothing was deleted.");
    });
    versions_.erase(id);
}

std::optional<std::int32_t> PgItemStore::claimId() {
    std::int64_t id = 0;
    inTransaction("write", [&] {
        const Result claimed =
            run("UPDATE \"ArchiveSchema\" SET counter = counter + 1 RETURNING counter", {}, "write");
        id = std::stoll(std::string(claimed.text(0, 0)));
    });
    if (id > std::numeric_limits<std::int32_t>::max())
        throw ArchiveError("No ID is left for a new archive record in the PostgreSQL archive " + name_ + ".");
    return static_cast<std::int32_t>(id);
}

void PgItemStore::writeAll(const std::vector<Record>& records, std::int64_t nextId) {
    inTransaction("write", [&] {
        run("DELETE FROM \"TblItem\"", {}, "write");
        for (const Record& r : records)
            write(r, true, "write");
        // Keeps the counter above IDs of deleted records, so they are never handed out again.
        const std::string last = std::to_string(nextId - 1);
        run("UPDATE \"ArchiveSchema\" SET counter = greatest(counter, $1)", {last.c_str()}, "write");
    });
}

} // namespace csf
