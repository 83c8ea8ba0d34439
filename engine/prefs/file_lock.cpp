/*
 * Holds an exclusive flock on a lock file from construction until the descriptor is closed; the
 * file itself stays on disk.
 */
#include "engine/prefs/file_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace engine {
FileLock::FileLock(const std::filesystem::path& lockFile)
    : fd_(::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    if (fd_ < 0) throw std::runtime_error("cannot open " + lockFile.string() + ": " + std::strerror(errno));
    while (::flock(fd_, LOCK_EX) != 0) {
        // A signal may interrupt the wait; that is no failure, so the lock is asked for again.
        if (errno == EINTR) continue;
        const int error = errno;
        ::close(fd_);
        throw std::runtime_error("cannot lock " + lockFile.string() + ": " + std::strerror(error));
    }
}

FileLock::~FileLock() {
    ::close(fd_);
}
}  // namespace engine
