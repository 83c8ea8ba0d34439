#pragma once
// A program started beside this one: executed with an argument vector (no shell reads it),
// standard input from /dev/null, standard output and errors into a file (or the output into a
// pipe this process reads), none of this process's other files open in it. It never outlives this process: dropping the handle stops it, and on
// Linux it gets a kill signal from the kernel when this process dies, crashes included.
#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
struct ChildSpec {
    std::vector<std::string> argv;  // argv[0] is the program's path
    std::string outputFile;         // standard output and errors; empty: /dev/null
    // When set (an open descriptor, such as a pipe's end to write): standard output goes there
    // instead of `outputFile`, and errors to this process's own standard error.
    int outputDescriptor = -1;
};

class ChildProcess {
  public:
    // Starts the program; nullptr, with `error` set, when it cannot be started.
    static std::unique_ptr<ChildProcess> start(const ChildSpec& spec, std::string& error);
    ~ChildProcess();  // stop(2) if it still runs
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    // Still running; notes the exit (and frees the process entry) once it has ended.
    bool running();
    // The exit code once it has ended: its own, or 128 + the signal that ended it.
    std::optional<int> exitCode() const { return exitCode_; }
    // Asks it to end (SIGTERM), waits up to `graceSeconds`, then kills it; returns once it is gone.
    void stop(double graceSeconds);

  private:
    explicit ChildProcess(pid_t pid) : pid_(pid) {}
    void noteExit(int status);
    pid_t pid_;
    std::optional<int> exitCode_;
};
}  // namespace platform
