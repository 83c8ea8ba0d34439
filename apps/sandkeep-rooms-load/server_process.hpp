#pragma once
// A server under test, started as its own process so that its CPU time and memory can be read
// from /proc; it never outlives the tool.
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/process/child_process.hpp"

namespace rooms::load {
struct ProcessSample {
    double cpuSeconds = 0;  // user + system
    double rssKiB = 0, peakRssKiB = 0;
};

// CPU time and memory of process `pid` (0: this one), from /proc.
ProcessSample sampleProcess(pid_t pid);

class ServerProcess {
  public:
    // Starts `argv` and waits for its "... listening on 127.0.0.1:PORT[,PORT...]" line.
    explicit ServerProcess(const std::vector<std::string>& argv, const std::string& cpuList);
    ~ServerProcess();
    uint16_t port() const { return ports_.front(); }
    const std::vector<uint16_t>& ports() const { return ports_; }
    ProcessSample sample() const { return sampleProcess(pid_); }
    pid_t pid() const { return pid_; }
    // SIGTERM, then waits (killing it after a grace time); its exit code, -1 when a signal ended it.
    int stop();

  private:
    static constexpr double kStopGraceSeconds = 30;
    std::unique_ptr<platform::ChildProcess> child_;
    pid_t pid_ = -1;
    int out_ = -1;
    std::vector<uint16_t> ports_;
    bool stopped_ = false;
};

// "0,1" or "2-5" into an affinity for `pid` (0: this process); false on a bad list.
bool pinToCpus(pid_t pid, const std::string& cpuList);
}  // namespace rooms::load
