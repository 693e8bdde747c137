// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/archive/archive_lock.h"

#include "csf_app/archive/archive_error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace csf {

std::filesystem::path ArchiveLock::lockPath(const std::filesystem::path& archive) {
    std::filesystem::path lock = archive;
    lock += ".lock";
    return lock;
}

ArchiveLock::ArchiveLock(const std::filesystem::path& archive) {
    const std::filesystem::path lock = lockPath(archive);
    std::error_code ec;
    std::filesystem::create_directories(archive.parent_path(), ec);
    if (ec)
        throw ArchiveError("Cannot create the folder " + archive.parent_path().string() +
                           " for the archive " + archive.string() + ": " + ec.message());
    // A symbolic link in the lock's place is not followed: it could make the program create or
    // lock a file anywhere.
    fd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd_ < 0) {
        const int err = errno;
        throw ArchiveError("Cannot open the lock file " + lock.string() + " of the archive " +
                           archive.string() + ": " +
                           (err == ELOOP ? "it is a symbolic link. Remove it; the program makes a new one."
                                         : std::strerror(err)));
    }
    struct stat status {};
    if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd_);
        throw ArchiveError("Cannot use the lock file " + lock.string() + " of the archive " +
                           archive.string() +
                           ": it is not a regular file. Remove it; the program makes a new one.");
    }
    // flock conflicts between separate opens even within one process, so a second ArchiveLock
    // on the same file is refused as well.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd_);
        if (err == EWOULDBLOCK)
            throw ArchiveInUseError(
                "The archive " + archive.string() + " is in use by another running Spinora3 (lock file " +
                lock.string() + "). Close the other program first; this one will not change the archive.");
        throw ArchiveError("Cannot lock the archive " + archive.string() + ": " + std::strerror(err));
    }
}

ArchiveLock::~ArchiveLock() {
    ::close(fd_); // releases the lock
}

} // namespace csf
