/*
 * Takes an exclusive flock on the directory's own descriptor, so no extra file is needed, and
 * releases it by closing that descriptor.
 */
#include "engine/prefs/directory_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace engine {
DirectoryLock::DirectoryLock(const std::filesystem::path& dir)
    : fd_(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ < 0) throw std::runtime_error("cannot open " + dir.string() + ": " + std::strerror(errno));
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        // Saved first because close may change errno; the destructor does not run after a throwing
        // constructor.
        const int error = errno;
        ::close(fd_);
        throw std::runtime_error("cannot lock " + dir.string() + ": " + std::strerror(error));
    }
}

DirectoryLock::~DirectoryLock() { ::close(fd_); }
}  // namespace engine
