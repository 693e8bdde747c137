// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/archive/sqlite_session.h"

#include "csf_app/archive/archive_error.h"
#include "csf_app/archive/archive_files.h"

#include <cerrno>
#include <cstring>
#include <sqlite3.h>

namespace csf {

namespace {

bool isDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_SCHEMA ||
           primary == SQLITE_ERROR || primary == SQLITE_MISMATCH;
}

} // namespace

Session::Session(const std::filesystem::path& file, int flags, const std::filesystem::path& archive,
                 const std::string& doing)
    : path_(archive) {
    const int rc = sqlite3_open_v2(file.c_str(), &db_, flags, archiveFilesName());
    try {
        check(rc, doing);
    } catch (...) {
        sqlite3_close(db_);
        throw;
    }
    sqlite3_extended_result_codes(db_, 1);
}

Session::~Session() {
    sqlite3_close(db_);
}

void Session::close(const std::string& doing) {
    check(sqlite3_close(db_), doing);
    db_ = nullptr;
}

void Session::fail(const std::string& doing, int code) const {
    const std::string msg = "Cannot " + doing + " the archive " + path_.string() + ": " + reason(code);
    if (isDamage(code))
        throw ArchiveDamagedError(msg);
    throw ArchiveError(msg);
}

// A full disk and a file-size limit read the same to the user: there is no room to write.
std::string Session::reason(int code) const {
    if (const int error = noRoomError(code))
        return std::string("there is no room to write (the disk is full, or the file has reached the "
                           "largest size this program may write: ") +
               std::strerror(error) + ")";
    return std::string(sqlite3_errstr(code)) + (db_ ? std::string(" (") + sqlite3_errmsg(db_) + ")" : "");
}

// ENOSPC or EFBIG when a write failed for want of room, else 0. SQLite keeps the system
// error of the moment the statement failed, which the rollback after it may overwrite, and
// the main file keeps the error of its own last failed write; a failed write to the journal
// (which grows with every page a transaction changes) is known only to the file layer.
int Session::noRoomError(int code) const {
    const int failedChange = takeFailedChangeErrno();
    if ((code & 0xff) != SQLITE_IOERR && (code & 0xff) != SQLITE_FULL)
        return 0;
    int lastErrno = 0;
    if (db_)
        sqlite3_file_control(db_, "main", SQLITE_FCNTL_LAST_ERRNO, &lastErrno);
    for (const int error : {failedChange, db_ ? sqlite3_system_errno(db_) : 0, lastErrno})
        if (error == ENOSPC || error == EFBIG)
            return error;
    return (code & 0xff) == SQLITE_FULL ? ENOSPC : 0;
}

void Session::check(int rc, const std::string& doing) const {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        fail(doing, sqlite3_extended_errcode(db_) ? sqlite3_extended_errcode(db_) : rc);
}

void Session::exec(const std::string& sql, const std::string& doing) const {
    takeFailedChangeErrno(); // only a failure of this statement counts
    check(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), doing);
}

void Session::rollback() const noexcept {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void inTransaction(const Session& s, const std::string& doing, const std::function<void()>& body) {
    s.exec("BEGIN IMMEDIATE", doing);
    try {
        body();
        s.exec("COMMIT", doing);
    } catch (...) {
        s.rollback();
        throw;
    }
}

Statement::Statement(const Session& s, const std::string& sql, const std::string& doing)
    : s_(s), doing_(doing) {
    s_.check(sqlite3_prepare_v2(s_.db(), sql.c_str(), -1, &stmt_, nullptr), doing_);
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

void Statement::bindInteger(int param, std::int64_t value) {
    sqlite3_bind_int64(stmt_, param, value);
}

void Statement::bindDouble(int param, double value) {
    sqlite3_bind_double(stmt_, param, value);
}

void Statement::bindText(int param, std::string_view value) {
    // A null pointer would bind NULL, not an empty text.
    sqlite3_bind_text(stmt_, param, value.data() ? value.data() : "", static_cast<int>(value.size()),
                      SQLITE_TRANSIENT);
}

void Statement::bindNull(int param) {
    sqlite3_bind_null(stmt_, param);
}

bool Statement::step() {
    takeFailedChangeErrno(); // only a failure of this step counts
    const int rc = sqlite3_step(stmt_);
    s_.check(rc, doing_);
    return rc == SQLITE_ROW;
}

void Statement::reset() {
    sqlite3_reset(stmt_);
}

int Statement::columnType(int col) const {
    return sqlite3_column_type(stmt_, col);
}

std::int64_t Statement::columnInteger(int col) const {
    return sqlite3_column_int64(stmt_, col);
}

double Statement::columnDouble(int col) const {
    return sqlite3_column_double(stmt_, col);
}

std::string Statement::columnText(int col) const {
    const auto* t = sqlite3_column_text(stmt_, col);
    return t ? reinterpret_cast<const char*>(t) : "";
}

sqlite3_value* Statement::columnValue(int col) const {
    return sqlite3_column_value(stmt_, col);
}

} // namespace csf
