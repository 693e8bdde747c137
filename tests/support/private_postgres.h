// SPDX-License-Identifier: GPL-3.0-or-later
// A PostgreSQL server of a test program's own: a cluster made with initdb in a temporary folder,
// listening on a Unix socket in that folder only (no network port), stopped and removed at the end.
// initdb and postgres refuse to run as root, and CI runs as root: then both run as the user
// nobody (through runuser), who owns the folder. The server trusts every connection, which only
// reaches it through the socket in that private folder.
#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>

namespace csf::test {

class PrivatePostgres {
public:
    // Makes the cluster and starts the server; throws std::runtime_error with its log when it does
    // not start. For tests the server does not wait for the disk (fsync off); `syncToDisk` makes
    // every commit wait for it, as a real server does, for benchmarks.
    explicit PrivatePostgres(bool syncToDisk = false);
    ~PrivatePostgres();
    PrivatePostgres(const PrivatePostgres&) = delete;
    PrivatePostgres& operator=(const PrivatePostgres&) = delete;

    // Creates an empty database and returns the libpq connection string that reaches it.
    std::string newDatabase();

private:
    std::string connection(const std::string& database) const;

    std::filesystem::path folder_;
    pid_t server_ = -1;
    int databases_ = 0;
};

} // namespace csf::test
