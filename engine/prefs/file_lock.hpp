#pragma once
// An exclusive lock between processes, held on a small lock file for the lock's lifetime.
#include <filesystem>

namespace engine {
class FileLock {
  public:
    // Creates the lock file if needed and blocks until the lock is held.
    // Throws std::runtime_error when the file cannot be opened or locked.
    explicit FileLock(const std::filesystem::path& lockFile);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

  private:
    int fd_;
};
}  // namespace engine
