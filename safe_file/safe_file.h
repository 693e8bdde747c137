// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a file whole or not at all. The bytes go into a new private file made with mkstemp
// in the target's folder (a name nobody can have prepared, never a link), which is renamed
// over the target once complete: the target name itself is replaced, a link there is never
// followed, and a failed or interrupted write leaves the old target as it was. A file that is
// replaced keeps its permission bits (and owner and group where the system allows it).
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace safe_file {

// "TARGET: cannot be written (reason)".
class Error : public std::runtime_error {
public:
    Error(const std::filesystem::path& target, const std::string& reason);
    // The message without the target's name, for callers that name the file in their own words:
    // "cannot be written (reason)".
    const std::string& reason() const { return reason_; }

private:
    std::string reason_;
};

// A temporary file beside a target, removed again unless it is committed.
class TemporaryFile {
public:
    // Creates the temporary file in the target's folder; throws Error.
    explicit TemporaryFile(const std::filesystem::path& target);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // The temporary file's name, for libraries that write a file by name.
    const std::string& path() const { return temporary_; }
    // Replaces the temporary file's content with `bytes`; throws Error.
    void write(std::string_view bytes);
    // Renames the temporary file to the target; throws Error.
    void commit();

private:
    [[noreturn]] void fail(int error) const;
    void keepModeOfTarget() const;

    std::filesystem::path target_;
    std::string temporary_;
    int fd_ = -1;
    int slot_ = -1; // in the list the signal handler removes
    bool committed_ = false;
};

// Writes `bytes` as the file `target` through a temporary file; throws Error.
void writeFile(const std::filesystem::path& target, std::string_view bytes);

// From now on SIGTERM, SIGINT and SIGHUP first remove the temporary files not yet committed,
// then end the program as the signal would have. For command-line tools.
void removeTemporariesOnSignals();

} // namespace safe_file
