// SPDX-License-Identifier: GPL-3.0-or-later
// The file layer every connection to an archive goes through: SQLite's default one, which also
// keeps the system error of the last write, truncation or sync that failed on any file of the
// archive. SQLite itself keeps that only for the database file, not for its rollback journal,
// so a journal that reaches the file-size limit would otherwise read as a bare I/O error.
#pragma once

namespace csf {

// The name to open archive connections with (sqlite3_open_v2's zVfs); registered on first use.
const char* archiveFilesName();

// The errno of the last failed change of an archive file on this thread since the last call,
// and 0 when there was none; each call clears it.
int takeFailedChangeErrno();

// Runs `hook` before every change of an archive file (a write, truncation, sync or deletion);
// crash tests stop the program at each of them. Null for none.
void setFileChangeHook(void (*hook)());

} // namespace csf
