// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/csf_app/archive/kill_at_write_vfs.h"

#include <csignal>
#include <sqlite3.h>

namespace csf::test {

namespace {

sqlite3_vfs* real = nullptr;
long changesLeft = 0;

void change() {
    if (--changesLeft == 0)
        std::raise(SIGKILL);
}

// Our file: the default layer's file object follows it in the same allocation.
struct File {
    sqlite3_file base;
    sqlite3_file* inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* inner(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->inner();
}

const sqlite3_io_methods* methodsOf(sqlite3_file* f) {
    return inner(f)->pMethods;
}

int xClose(sqlite3_file* f) {
    return methodsOf(f)->xClose(inner(f));
}
int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
    return methodsOf(f)->xRead(inner(f), buf, n, at);
}
int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
    change();
    return methodsOf(f)->xWrite(inner(f), buf, n, at);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    change();
    return methodsOf(f)->xTruncate(inner(f), size);
}
int xSync(sqlite3_file* f, int flags) {
    change();
    return methodsOf(f)->xSync(inner(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return methodsOf(f)->xFileSize(inner(f), size);
}
int xLock(sqlite3_file* f, int level) {
    return methodsOf(f)->xLock(inner(f), level);
}
int xUnlock(sqlite3_file* f, int level) {
    return methodsOf(f)->xUnlock(inner(f), level);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return methodsOf(f)->xCheckReservedLock(inner(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return methodsOf(f)->xFileControl(inner(f), op, arg);
}
int xSectorSize(sqlite3_file* f) {
    return methodsOf(f)->xSectorSize(inner(f));
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return methodsOf(f)->xDeviceCharacteristics(inner(f));
}

// Version 1 of the methods: no shared memory and no memory mapping, so SQLite writes every
// page through xWrite (and cannot use WAL, which these archives do not).
const sqlite3_io_methods kMethods = {1,
                                     &xClose,
                                     &xRead,
                                     &xWrite,
                                     &xTruncate,
                                     &xSync,
                                     &xFileSize,
                                     &xLock,
                                     &xUnlock,
                                     &xCheckReservedLock,
                                     &xFileControl,
                                     &xSectorSize,
                                     &xDeviceCharacteristics,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    file->base.pMethods = nullptr;
    const int rc = real->xOpen(real, name, file->inner(), flags, outFlags);
    if (file->inner()->pMethods)
        file->base.pMethods = &kMethods;
    return rc;
}

int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    change();
    return real->xDelete(real, name, syncDir);
}

sqlite3_vfs vfs;

} // namespace

void killAtFileChange(long n) {
    changesLeft = n;
    if (real)
        return;
    real = sqlite3_vfs_find(nullptr);
    vfs = *real;
    vfs.zName = "kill-at-file-change";
    vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    vfs.xOpen = &xOpen;
    vfs.xDelete = &xDelete;
    sqlite3_vfs_register(&vfs, 1);
}

} // namespace csf::test
