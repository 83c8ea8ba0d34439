#pragma once
// An exclusive advisory lock on a directory, held across processes for the lock's lifetime.
#include <filesystem>

namespace engine {
class DirectoryLock {
public:
    // Blocks until the lock is held; throws std::runtime_error when the directory cannot be opened.
    explicit DirectoryLock(const std::filesystem::path& dir);
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

private:
    int fd_;
};
}  // namespace engine
