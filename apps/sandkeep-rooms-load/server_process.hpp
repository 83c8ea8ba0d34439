#pragma once
// A server under test, started as its own process so that its CPU time and memory can be read
// from /proc.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace rooms::load {
struct ProcessSample {
    double cpuSeconds = 0;  // user + system
    double rssKiB = 0, peakRssKiB = 0;
};

class ServerProcess {
  public:
    // Starts `argv` and waits for its "... listening on 127.0.0.1:PORT" line.
    explicit ServerProcess(const std::vector<std::string>& argv, const std::string& cpuList);
    ~ServerProcess();
    uint16_t port() const { return port_; }
    ProcessSample sample() const;
    // SIGTERM, then waits; the exit code.
    int stop();

  private:
    pid_t pid_ = -1;
    int out_ = -1;
    uint16_t port_ = 0;
    bool stopped_ = false;
};

// "0,1" or "2-5" into an affinity for `pid` (0: this process); false on a bad list.
bool pinToCpus(pid_t pid, const std::string& cpuList);
}  // namespace rooms::load
