// SPDX-License-Identifier: GPL-3.0-or-later
// A connection to the archive file on SQLite and its prepared statements. Every failure becomes
// ArchiveError, or ArchiveDamagedError when the file's content is the reason, with the message
// "Cannot <doing> the archive <file>: <reason>".
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace csf {

class Session {
public:
    // Opens `file` with the flags of sqlite3_open_v2; the messages name `archive`, which differs
    // from `file` while a new archive is written under a temporary name.
    Session(const std::filesystem::path& file, int flags, const std::filesystem::path& archive,
            const std::string& doing);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Closes the connection now; throws when SQLite cannot close it.
    void close(const std::string& doing);

    sqlite3* db() const { return db_; }
    const std::filesystem::path& path() const { return path_; }

    [[noreturn]] void fail(const std::string& doing, int code) const;
    // Throws unless `rc` is SQLITE_OK, SQLITE_ROW or SQLITE_DONE.
    void check(int rc, const std::string& doing) const;
    void exec(const std::string& sql, const std::string& doing) const;
    // Undoes the open transaction; a failure here changes nothing the caller could act on.
    void rollback() const noexcept;

private:
    std::string reason(int code) const;
    int noRoomError(int code) const;

    sqlite3* db_ = nullptr;
    std::filesystem::path path_;
};

// Everything in `body` commits together or not at all.
void inTransaction(const Session& s, const std::string& doing, const std::function<void()>& body);

// One prepared statement, finalized when it goes out of scope.
class Statement {
public:
    Statement(const Session& s, const std::string& sql, const std::string& doing);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1; a text is copied.
    void bindInteger(int param, std::int64_t value);
    void bindDouble(int param, double value);
    void bindText(int param, std::string_view value);
    void bindNull(int param);

    // True while there is a row to read.
    bool step();
    void reset();

    // Columns count from 0. The type is SQLite's (SQLITE_INTEGER, SQLITE_NULL, ...); NULL reads as
    // 0 or as an empty text.
    int columnType(int col) const;
    std::int64_t columnInteger(int col) const;
    double columnDouble(int col) const;
    std::string columnText(int col) const;
    // The value itself, valid until the next step or reset.
    sqlite3_value* columnValue(int col) const;

private:
    const Session& s_;
    std::string doing_;
    sqlite3_stmt* stmt_ = nullptr;
};

} // namespace csf
