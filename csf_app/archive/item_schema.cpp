// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/archive/item_schema.h"

#include "ascii_text/ascii_case.h"
#include "csf_app/archive/archive_error.h"
#include "csf_app/archive/schema_versions.h"
#include "csf_app/archive/sqlite_session.h"
#include "csf_app/archive/tbl_item_indexes.h"

#include <algorithm>
#include <fcntl.h>
#include <sqlite3.h>
#include <string>
#include <unistd.h>

namespace csf {

namespace {

constexpr const char* kTable = "TblItem";

// Declared column type of each field kind; SQLite keeps these in its schema.
std::string_view sqlType(FieldType type) {
    switch (type) {
    case FieldType::Integer:
    case FieldType::AutoInc:
        return "INTEGER";
    case FieldType::Double:
        return "DOUBLE";
    case FieldType::String:
        return "VARCHAR(50)";
    case FieldType::Date:
        return "DATE";
    case FieldType::Boolean:
        return "BOOLEAN";
    }
    return {};
}

std::string sqlName(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

std::string createTableSql() {
    std::string sql = "CREATE TABLE " + sqlName(kTable) + " (";
    const auto fields = tblItemFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        sql += (i ? ", " : "") + sqlName(fields[i].name) + " " + std::string(sqlType(fields[i].type));
        if (fields[i].type == FieldType::AutoInc)
            sql += " PRIMARY KEY AUTOINCREMENT";
    }
    return sql + ")";
}

std::string createIndexesSql() {
    std::string sql;
    for (const IndexDef& index : tblItemIndexes()) {
        sql += std::string("CREATE ") + (index.unique ? "UNIQUE " : "") + "INDEX " + sqlName(index.name) +
               " ON " + sqlName(kTable) + " (";
        for (const IndexField& key : index.keys())
            sql += (&key == index.keys().data() ? "" : ", ") + sqlName(key.field) +
                   (key.caseInsensitive ? " COLLATE NOCASE" : "");
        sql += ");";
    }
    return sql;
}

} // namespace

int schemaVersion(const Session& s) {
    Statement version(s, "PRAGMA user_version", "read the schema version of");
    version.step();
    const auto number = version.columnInteger(0);
    if (number < 0)
        throw ArchiveDamagedError("The archive " + s.path().string() +
                                  " cannot be loaded: its schema version " + std::to_string(number) +
                                  " is none of this program's.");
    return static_cast<int>(number);
}

std::span<const FieldDef> fieldsOfVersion(int version) {
    const std::size_t known = kSchemaVersions.size() - 1;
    const std::size_t at = std::min(static_cast<std::size_t>(std::max(version, 0)), known);
    return tblItemFields().first(kSchemaVersions[at].fieldCount);
}

namespace {

void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

void createEmptyArchive(const std::filesystem::path& path) {
    std::filesystem::path temp = path;
    temp += ".new";
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    try {
        Session s(temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, path, "create");
        inTransaction(s, "create", [&] {
            s.exec(createTableSql(), "create");
            s.exec(createIndexesSql(), "create");
            s.exec("PRAGMA user_version = " + std::to_string(kCurrentSchemaVersion), "create");
        });
        s.close("create");
        std::filesystem::rename(temp, path);
    } catch (const std::filesystem::filesystem_error& e) {
        std::filesystem::remove(temp, ec);
        throw ArchiveError("Cannot create the archive " + path.string() + ": " + e.code().message());
    } catch (...) {
        std::filesystem::remove(temp, ec);
        throw;
    }
    syncFolder(path.parent_path());
}

void checkSchema(const Session& s, std::span<const FieldDef> fields, LaterFields later) {
    const std::string doing = "read the field definitions of";
    const auto damaged = [&](const std::string& why) {
        throw ArchiveDamagedError("The archive " + s.path().string() + " cannot be loaded: " + why);
    };
    Statement quick(s, "PRAGMA quick_check", doing);
    if (!quick.step() || quick.columnText(0) != "ok")
        damaged("the database is damaged.");

    Statement cols(s, "PRAGMA table_info(\"TblItem\")", doing);
    std::size_t n = 0;
    for (; cols.step(); ++n) {
        if (n >= fields.size() && later == LaterFields::Allowed)
            break;
        const auto text = [&](int c) { return cols.columnText(c); };
        const bool pk = cols.columnInteger(5) != 0;
        if (n >= fields.size() || !ascii::equalsIgnoringCase(text(1), fields[n].name) ||
            text(2) != sqlType(fields[n].type) || pk != (fields[n].type == FieldType::AutoInc))
            damaged("column " + std::to_string(n + 1) + " (\"" + text(1) + "\") is not the field \"" +
                    (n < fields.size() ? fields[n].name : std::string("-")) + "\" of the archive.");
    }
    if (n != fields.size())
        damaged(n == 0 ? std::string("it holds no archive table.")
                       : "it holds " + std::to_string(n) + " fields instead of " +
                             std::to_string(fields.size()) + ".");

    for (const IndexDef& index : tblItemIndexes()) {
        const std::string name(index.name);
        Statement unique(s, "SELECT \"unique\" FROM pragma_index_list('TblItem') WHERE name = '" + name + "'",
                         doing);
        if (!unique.step())
            damaged("the index definition " + name + " is missing.");
        bool same = (unique.columnInteger(0) != 0) == index.unique;
        Statement keys(
            s, "SELECT name, coll FROM pragma_index_xinfo('" + name + "') WHERE key ORDER BY seqno", doing);
        for (const IndexField& key : index.keys()) {
            same = same && keys.step() && ascii::equalsIgnoringCase(keys.columnText(0), key.field) &&
                   ascii::equalsIgnoringCase(keys.columnText(1), key.caseInsensitive ? "NOCASE" : "BINARY");
        }
        if (!same || keys.step())
            damaged("the index definition " + name + " differs from the archive's.");
    }
}

void upgradeSchema(const Session& s) {
    const int version = schemaVersion(s);
    if (version > kCurrentSchemaVersion)
        throw ArchiveNewerError("The archive " + s.path().string() +
                                " was written by a newer version of this program (schema version " +
                                std::to_string(version) + "; this program knows up to version " +
                                std::to_string(kCurrentSchemaVersion) + ").");
    // One transaction per version: a step that did not finish leaves the file at the version
    // before it, and the next start goes on from there.
    for (int from = version; from < kCurrentSchemaVersion; ++from) {
        const std::string doing = "upgrade";
        inTransaction(s, doing, [&] {
            const auto before = fieldsOfVersion(from);
            checkSchema(s, before, LaterFields::Refused);
            for (const FieldDef& f : fieldsOfVersion(from + 1).subspan(before.size()))
                s.exec("ALTER TABLE " + sqlName(kTable) + " ADD COLUMN " + sqlName(f.name) + " " +
                           std::string(sqlType(f.type)),
                       doing);
            s.exec("PRAGMA user_version = " + std::to_string(from + 1), doing);
        });
    }
}

std::string insertSql() {
    std::string cols, params;
    const auto fields = tblItemFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        cols += (i ? ", " : "") + sqlName(fields[i].name);
        params += i ? ", ?" : "?";
    }
    return "INSERT OR REPLACE INTO " + sqlName(kTable) + " (" + cols + ") VALUES (" + params + ")";
}

} // namespace csf
