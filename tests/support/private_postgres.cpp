// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/private_postgres.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <libpq-fe.h>
#include <pwd.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace csf::test {

namespace {

// The programs of the newest PostgreSQL that Debian installed.
std::filesystem::path serverPrograms() {
    for (const char* version : {"17", "16", "15"}) {
        const std::filesystem::path bin = std::filesystem::path("/usr/lib/postgresql") / version / "bin";
        if (std::filesystem::exists(bin / "initdb"))
            return bin;
    }
    throw std::runtime_error("No PostgreSQL server is installed (the package postgresql).");
}

// The command as the user the server runs as: root runs it as nobody.
std::vector<std::string> asServerUser(std::vector<std::string> command) {
    if (geteuid() == 0)
        command.insert(command.begin(), {"runuser", "-u", "nobody", "--"});
    return command;
}

pid_t spawn(const std::vector<std::string>& command, const std::filesystem::path& log) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            dup2(fd, STDOUT_FILENO);
            dup2(fd, STDERR_FILENO);
        }
        std::vector<char*> argv;
        for (const std::string& a : command)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

std::string fileText(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

PrivatePostgres::PrivatePostgres(bool syncToDisk) {
    char pattern[] = "/tmp/csf_postgres_XXXXXX";
    if (!mkdtemp(pattern))
        throw std::runtime_error("Cannot make a folder for the test server.");
    folder_ = pattern;
    if (geteuid() == 0) {
        const passwd* nobody = getpwnam("nobody");
        if (!nobody || chown(folder_.c_str(), nobody->pw_uid, nobody->pw_gid) != 0)
            throw std::runtime_error("Cannot give the test server's folder to the user nobody.");
    }
    const std::filesystem::path bin = serverPrograms();
    const std::filesystem::path log = folder_ / "server.log";
    const std::filesystem::path data = folder_ / "data";
    const pid_t init = spawn(asServerUser({(bin / "initdb").string(), "-D", data.string(), "-U", "spinora",
                                           "-A", "trust", "-E", "UTF8", "--locale=C", "--no-sync"}),
                             log);
    int status = 0;
    waitpid(init, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("initdb failed:\n" + fileText(log));
    std::vector<std::string> start = {
        (bin / "postgres").string(), "-D", data.string(), "-k", folder_.string(), "-c", "listen_addresses="};
    if (!syncToDisk)
        start.push_back("-F");
    server_ = spawn(asServerUser(start), log);
    const std::string probe = connection("postgres");
    for (int i = 0; i < 300; ++i) {
        if (PQping(probe.c_str()) == PQPING_OK)
            return;
        if (waitpid(server_, &status, WNOHANG) == server_)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    throw std::runtime_error("The test server did not start:\n" + fileText(log));
}

PrivatePostgres::~PrivatePostgres() {
    // A fast shutdown through the server's own process, whatever runs it.
    std::ifstream pidFile(folder_ / "data" / "postmaster.pid");
    pid_t postmaster = 0;
    if (pidFile >> postmaster && postmaster > 0)
        kill(postmaster, SIGINT);
    if (server_ > 0)
        waitpid(server_, nullptr, 0);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

std::string PrivatePostgres::connection(const std::string& database) const {
    return "host=" + folder_.string() + " dbname=" + database + " user=spinora";
}

std::string PrivatePostgres::newDatabase() {
    const std::string name = "archive" + std::to_string(++databases_);
    PGconn* conn = PQconnectdb(connection("postgres").c_str());
    PGresult* r = PQexec(conn, ("CREATE DATABASE " + name).c_str());
    const bool made = PQresultStatus(r) == PGRES_COMMAND_OK;
    const std::string why = PQerrorMessage(conn);
    PQclear(r);
    PQfinish(conn);
    if (!made)
        throw std::runtime_error("Cannot create a test database: " + why);
    return connection(name);
}

} // namespace csf::test
