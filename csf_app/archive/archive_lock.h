// SPDX-License-Identifier: GPL-3.0-or-later
// Exclusive lock of an archive file, held by one running CSF app at a time.
// The lock is taken on a file "<archive>.lock" beside the archive and released when the
// object is destroyed or the process ends (also when it is killed).
#pragma once

#include <filesystem>

namespace csf {

class ArchiveLock {
public:
    // Creates the archive's folder if needed and takes the lock. Throws ArchiveInUseError when
    // another process (or another ArchiveLock) holds it, ArchiveError when the lock file cannot
    // be opened.
    explicit ArchiveLock(const std::filesystem::path& archive);
    ~ArchiveLock();
    ArchiveLock(const ArchiveLock&) = delete;
    ArchiveLock& operator=(const ArchiveLock&) = delete;

    static std::filesystem::path lockPath(const std::filesystem::path& archive);

private:
    int fd_ = -1;
};

} // namespace csf
