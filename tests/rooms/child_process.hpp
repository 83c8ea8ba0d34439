#pragma once
// A program started by a test, with standard input to write commands to and standard output
// read line by line.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace rooms::testing {
class ChildProcess {
  public:
    explicit ChildProcess(const std::vector<std::string>& argv);
    ~ChildProcess();  // kills the child if it still runs
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void send(const std::string& line);
    void closeInput();
    // Waits for a line that starts with `prefix`, reading past others; the line, or none.
    std::optional<std::string> waitFor(const std::string& prefix, double seconds = 10);
    // Waits until `count` lines that start with `prefix` have been read, counting from the first
    // line whatever waitFor has read past: for reports that come in no fixed order with others.
    // The lines found (fewer when the time ran out).
    std::vector<std::string> waitForAnywhere(const std::string& prefix, std::size_t count, double seconds = 10);
    // Everything read so far.
    const std::vector<std::string>& lines() const { return lines_; }
    // Exit code, or -1 when it had to be killed.
    int wait(double seconds = 10);
    pid_t pid() const { return pid_; }

  private:
    bool readSome(int waitMs);
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    std::string pending_;
    std::vector<std::string> lines_;
    std::size_t searched_ = 0;
    bool exited_ = false;
    int status_ = 0;
};
}  // namespace rooms::testing
