// SPDX-License-Identifier: GPL-3.0-or-later
// The real Spinora3 started on the offscreen platform with its user folders in a temporary folder,
// then sent SIGTERM: it ends, in each state it can wait in, a start-up message among them. The
// program closes such a message on the signal; it must then end rather than open its main loop.
#include "csf_app/archive/archive_lock.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Whether the process has a handler for SIGTERM: the program is past its first lines and will
// answer the signal in its own way.
bool catchesSigterm(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) == 0) {
            const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
            return (caught >> (SIGTERM - 1)) & 1;
        }
    }
    return false;
}

std::optional<int> waitForExit(pid_t pid, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return status;
        std::this_thread::sleep_for(50ms);
    }
    return std::nullopt;
}

struct EndCase {
    const char* state;
    void (*prepare)(const fs::path& archiveFolder);
};

const EndCase kCases[] = {
    {"window running", [](const fs::path&) {}},
    {"start-up message: the lock file is a dangling link",
     [](const fs::path& folder) { fs::create_symlink("/nonexistent/lock", folder / "ITEM.DB.lock"); }},
    {"start-up message: a damaged archive",
     [](const fs::path& folder) { std::ofstream(folder / "ITEM.DB") << "not an archive at all"; }},
};

class EndOnSignal : public ::testing::Test {
protected:
    test_support::TempFolder home;

    fs::path archiveFolder() const { return home.path() / "data" / "Spinora3"; }

    // Starts the program, waits until it handles SIGTERM and has had time to show its window or
    // message, sends the signal and returns how it ended (nothing: still running after 20 s).
    std::optional<int> endedBySigterm() {
        const pid_t pid = fork();
        if (pid == 0) {
            setenv("XDG_DATA_HOME", (home.path() / "data").c_str(), 1);
            setenv("XDG_CONFIG_HOME", (home.path() / "config").c_str(), 1);
            setenv("XDG_RUNTIME_DIR", home.path().c_str(), 1);
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
            execl(SPINORA3_PROGRAM, SPINORA3_PROGRAM, static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 200 && !catchesSigterm(pid); ++i)
            std::this_thread::sleep_for(50ms);
        std::this_thread::sleep_for(1500ms);
        kill(pid, SIGTERM);
        const std::optional<int> status = waitForExit(pid, 20s);
        if (!status) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        return status;
    }
};

TEST_F(EndOnSignal, SigtermEndsTheProgramInEveryState) {
    for (const EndCase& c : kCases) {
        SCOPED_TRACE(c.state);
        fs::remove_all(home.path() / "data");
        fs::create_directories(archiveFolder());
        c.prepare(archiveFolder());
        const std::optional<int> status = endedBySigterm();
        ASSERT_TRUE(status) << "still running 20 s after SIGTERM";
        EXPECT_TRUE(WIFEXITED(*status)) << "ended by a signal, not by itself";
        EXPECT_EQ(WEXITSTATUS(*status), 0);
    }
}

// Another Spinora3 holds the archive: the program says so and ends, also when the signal comes
// while it says it.
TEST_F(EndOnSignal, SigtermEndsTheMessageThatTheArchiveIsInUse) {
    fs::create_directories(archiveFolder());
    const csf::ArchiveLock held(archiveFolder() / "ITEM.DB");
    const std::optional<int> status = endedBySigterm();
    ASSERT_TRUE(status) << "still running 20 s after SIGTERM";
    EXPECT_TRUE(WIFEXITED(*status));
}

} // namespace
