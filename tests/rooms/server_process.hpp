#pragma once
// The room server as a child process on a free loopback port, for end-to-end tests.
#include <signal.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/rooms/child_process.hpp"

namespace rooms::testing {
class ServerProcess {
  public:
    // Starts `program` on port 0 with `settings` added and reads the port it listens on.
    explicit ServerProcess(const std::string& program, const std::vector<std::string>& settings = {}) {
        std::vector<std::string> argv{program, "--port", "0", "--log-level", "warn"};
        argv.insert(argv.end(), settings.begin(), settings.end());
        process_ = std::make_unique<ChildProcess>(argv);
        const auto line = process_->waitFor("sandkeep-rooms listening on 127.0.0.1:");
        if (!line) throw std::runtime_error("the room server did not start");
        port_ = line->substr(line->rfind(':') + 1);
    }
    const std::string& port() const { return port_; }
    std::string address() const { return "127.0.0.1:" + port_; }
    // Resident memory of the server process, from /proc.
    double residentMiB() const {
        std::ifstream status("/proc/" + std::to_string(process_->pid()) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / 1024;
        return 0;
    }
    ChildProcess& process() { return *process_; }
    // Asks the server to stop as an operator would; its exit code (0: a clean stop).
    int stop() {
        if (stopped_) return -1;
        stopped_ = true;
        kill(process_->pid(), SIGTERM);
        return process_->wait();
    }

  private:
    std::unique_ptr<ChildProcess> process_;
    std::string port_;
    bool stopped_ = false;
};
}  // namespace rooms::testing
