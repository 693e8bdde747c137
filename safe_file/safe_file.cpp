// SPDX-License-Identifier: GPL-3.0-or-later
#include "safe_file/safe_file.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace safe_file {
namespace {

// The temporary files a signal handler removes: fixed slots, since the handler may neither
// allocate nor lock. A slot is claimed, filled, then marked live.
enum SlotState : int { Free, Claimed, Live };
struct Slot {
    std::atomic<int> state{Free};
    char path[PATH_MAX]{};
};
std::array<Slot, 16> slots;

int claimSlot(const std::string& path) {
    if (path.size() >= PATH_MAX)
        return -1;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        int expected = Free;
        if (slots[i].state.compare_exchange_strong(expected, Claimed)) {
            std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
            slots[i].state.store(Live);
            return static_cast<int>(i);
        }
    }
    return -1; // more files open at once than slots: that one stays after a signal
}

void releaseSlot(int slot) {
    if (slot >= 0)
        slots[static_cast<std::size_t>(slot)].state.store(Free);
}

void removeTemporariesAndDie(int signal) {
    for (Slot& slot : slots)
        if (slot.state.load() == Live)
            ::unlink(slot.path);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

TemporaryFile::TemporaryFile(const std::filesystem::path& target) : target_(target) {
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    temporary_ = (folder / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
    // Signals are held while the file is made and listed, so that none is left behind.
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous);
    fd_ = mkostemp(temporary_.data(), O_CLOEXEC);
    const int error = errno;
    if (fd_ >= 0)
        slot_ = claimSlot(temporary_);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (fd_ < 0)
        fail(error);
    keepModeOfTarget();
}

// mkstemp makes the file private. Replacing a file keeps its permission bits and, where the
// system allows it, its owner and group; a new file (or one replacing a link, which is never
// followed) gets the permissions any new file would get.
void TemporaryFile::keepModeOfTarget() const {
    struct stat old {};
    if (::lstat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        // Only root may give the file to another owner; others may still keep a group they are in.
        [[maybe_unused]] const bool owned = ::fchown(fd_, old.st_uid, old.st_gid) == 0 ||
                                            ::fchown(fd_, static_cast<uid_t>(-1), old.st_gid) == 0;
        ::fchmod(fd_, old.st_mode & 0777);
        return;
    }
    const mode_t mask = umask(0);
    umask(mask);
    ::fchmod(fd_, 0666 & ~mask);
}

TemporaryFile::~TemporaryFile() {
    if (fd_ >= 0)
        ::close(fd_);
    if (!committed_)
        ::unlink(temporary_.c_str());
    releaseSlot(slot_);
}

Error::Error(const std::filesystem::path& target, const std::string& reason)
    : std::runtime_error(target.string() + ": " + reason), reason_(reason) {}

void TemporaryFile::fail(int error) const {
    throw Error(target_, std::string("cannot be written (") + std::strerror(error) + ")");
}

void TemporaryFile::write(std::string_view bytes) {
    if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0)
        fail(errno);
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail(n < 0 ? errno : EIO);
        done += static_cast<std::size_t>(n);
    }
}

void TemporaryFile::commit() {
    const int fd = fd_;
    fd_ = -1;
    if (::fsync(fd) != 0 && errno != EINVAL) {
        const int error = errno;
        ::close(fd);
        fail(error);
    }
    if (::close(fd) != 0 || std::rename(temporary_.c_str(), target_.c_str()) != 0)
        fail(errno);
    committed_ = true;
}

void writeFile(const std::filesystem::path& target, std::string_view bytes) {
    TemporaryFile file(target);
    file.write(bytes);
    file.commit();
}

void removeTemporariesOnSignals() {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
            std::signal(signal, removeTemporariesAndDie); // an ignored signal stays ignored
    }
}

} // namespace safe_file
