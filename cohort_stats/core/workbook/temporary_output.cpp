#include "temporary_output.h"

#include "workbook.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cohort {

TemporaryOutput::TemporaryOutput(const std::filesystem::path& target) : target_(target) {
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    temporary_ = (folder / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
    const int fd = mkstemp(temporary_.data());
    if (fd < 0)
        throw WorkbookError(target.string() + ": cannot be written (" + std::strerror(errno) + ")");
    // mkstemp makes the file private; give it the permissions a new file would get.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    ::close(fd);
}

TemporaryOutput::~TemporaryOutput() {
    if (!committed_)
        ::unlink(temporary_.c_str());
}

void TemporaryOutput::write(std::string_view bytes) {
    const int fd = ::open(temporary_.c_str(), O_WRONLY | O_TRUNC);
    bool ok = fd >= 0;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        ok = n > 0;
        done += ok ? static_cast<std::size_t>(n) : 0;
    }
    const int savedErrno = errno;
    if (fd >= 0 && ::close(fd) != 0)
        ok = false;
    if (!ok)
        throw WorkbookError(target_.string() + ": cannot be written (" + std::strerror(savedErrno) + ")");
}

void TemporaryOutput::commit() {
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0)
        throw WorkbookError(target_.string() + ": cannot be written (" + std::strerror(errno) + ")");
    committed_ = true;
}

} // namespace cohort
