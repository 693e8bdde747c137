// SPDX-License-Identifier: GPL-3.0-or-later
// Errors of the patient archive: each carries a message for a person that names the file and the reason.
#pragma once

#include <stdexcept>
#include <string>

namespace csf {

// Reading or writing ITEM.DB failed (no permission, disk full, ...).
class ArchiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file exists but is not a readable archive (damaged, not a database, other fields).
class ArchiveDamagedError : public ArchiveError {
public:
    using ArchiveError::ArchiveError;
};

// The file comes from a later version of the program: it can be read, never written.
class ArchiveNewerError : public ArchiveError {
public:
    using ArchiveError::ArchiveError;
};

// Another running CSF app holds the archive; this one must not write it.
class ArchiveInUseError : public ArchiveError {
public:
    using ArchiveError::ArchiveError;
};

// Another workstation changed or deleted the record since it was read here: nothing was written.
class ArchiveConflictError : public ArchiveError {
public:
    using ArchiveError::ArchiveError;
};

} // namespace csf
