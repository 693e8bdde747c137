// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/archive/archive_files.h"

#include <cerrno>
#include <mutex>
#include <sqlite3.h>

namespace csf {

namespace {

sqlite3_vfs* base = nullptr;
thread_local int failedChangeErrno = 0;
void (*changeHook)() = nullptr;

// Runs a change of a file: the hook first, then the change; a failure keeps its errno.
template <class F> int change(F body) {
    if (changeHook)
        changeHook();
    errno = 0;
    const int rc = body();
    if (rc != SQLITE_OK && errno != 0)
        failedChangeErrno = errno;
    return rc;
}

// Our file: the default layer's file object follows it in the same allocation.
struct File {
    sqlite3_file header;
    sqlite3_file* inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* inner(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->inner();
}

const sqlite3_io_methods* methods(sqlite3_file* f) {
    return inner(f)->pMethods;
}

int fileClose(sqlite3_file* f) {
    return methods(f)->xClose(inner(f));
}
int fileRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
    return methods(f)->xRead(inner(f), buf, n, at);
}
int fileWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
    return change([&] { return methods(f)->xWrite(inner(f), buf, n, at); });
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return change([&] { return methods(f)->xTruncate(inner(f), size); });
}
int fileSync(sqlite3_file* f, int flags) {
    return change([&] { return methods(f)->xSync(inner(f), flags); });
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) {
    return methods(f)->xFileSize(inner(f), size);
}
int fileLock(sqlite3_file* f, int level) {
    return methods(f)->xLock(inner(f), level);
}
int fileUnlock(sqlite3_file* f, int level) {
    return methods(f)->xUnlock(inner(f), level);
}
int fileCheckReservedLock(sqlite3_file* f, int* out) {
    return methods(f)->xCheckReservedLock(inner(f), out);
}
int fileControl(sqlite3_file* f, int op, void* arg) {
    return methods(f)->xFileControl(inner(f), op, arg);
}
int fileSectorSize(sqlite3_file* f) {
    return methods(f)->xSectorSize(inner(f));
}
int fileDeviceCharacteristics(sqlite3_file* f) {
    return methods(f)->xDeviceCharacteristics(inner(f));
}

// Version 1 of the methods: no shared memory and no memory mapping, which the archive's
// rollback journal does not use, so every page goes through fileWrite.
const sqlite3_io_methods kMethods = {1,
                                     &fileClose,
                                     &fileRead,
                                     &fileWrite,
                                     &fileTruncate,
                                     &fileSync,
                                     &fileSize,
                                     &fileLock,
                                     &fileUnlock,
                                     &fileCheckReservedLock,
                                     &fileControl,
                                     &fileSectorSize,
                                     &fileDeviceCharacteristics,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr};

int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    file->header.pMethods = nullptr;
    const int rc = base->xOpen(base, name, file->inner(), flags, outFlags);
    if (file->inner()->pMethods)
        file->header.pMethods = &kMethods;
    return rc;
}

int remove(sqlite3_vfs*, const char* name, int syncFolder) {
    return change([&] { return base->xDelete(base, name, syncFolder); });
}

sqlite3_vfs layer;

} // namespace

const char* archiveFilesName() {
    static std::once_flag registered;
    std::call_once(registered, [] {
        sqlite3_initialize();
        base = sqlite3_vfs_find(nullptr);
        layer = *base;
        layer.zName = "spinora3-archive";
        layer.szOsFile = static_cast<int>(sizeof(File)) + base->szOsFile;
        layer.xOpen = &open;
        layer.xDelete = &remove;
        sqlite3_vfs_register(&layer, 0);
    });
    return layer.zName;
}

int takeFailedChangeErrno() {
    const int error = failedChangeErrno;
    failedChangeErrno = 0;
    return error;
}

void setFileChangeHook(void (*hook)()) {
    changeHook = hook;
}

} // namespace csf
