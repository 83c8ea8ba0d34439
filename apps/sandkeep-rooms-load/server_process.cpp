/*
 * Starts a server as a child process, reads its output through a pipe until it names its ports,
 * and measures it through /proc. The constructor returns only once the ports are known and throws
 * otherwise, so a constructed object can be connected to at once.
 */
#include "apps/sandkeep-rooms-load/server_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace rooms::load {
// Entries are single CPUs or inclusive ranges: "0,2-4" selects 0, 2, 3 and 4. An empty list
// selects none and gives false without a system call.
bool pinToCpus(pid_t pid, const std::string& cpuList) {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::stringstream in(cpuList);
    for (std::string part; std::getline(in, part, ',');) {
        const auto dash = part.find('-');
        const int first = std::stoi(part.substr(0, dash));
        const int last = dash == std::string::npos ? first : std::stoi(part.substr(dash + 1));
        for (int cpu = first; cpu <= last; ++cpu) CPU_SET(cpu, &set);
    }
    return CPU_COUNT(&set) > 0 && sched_setaffinity(pid, sizeof set, &set) == 0;
}

ServerProcess::ServerProcess(const std::vector<std::string>& argv, const std::string& cpuList) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    out_ = pipeFds[0];
    // A child process: the kernel ends the server with this tool, even when the tool is killed.
    std::string error;
    child_ = platform::ChildProcess::start({argv, "", pipeFds[1]}, error);
    // While this process kept a write end open, a server that exits early would never show up as
    // end of file below.
    close(pipeFds[1]);
    if (!child_) throw std::runtime_error("cannot start " + (argv.empty() ? std::string("the server") : argv[0]) + ": " + error);
    pid_ = child_->pid();
    if (!cpuList.empty() && !pinToCpus(pid_, cpuList))
        throw std::runtime_error("cannot pin the server to " + cpuList);

    std::string text;
    pollfd fd{out_, POLLIN, 0};
    // The line may arrive in pieces, so text accumulates. The 10 seconds apply to each wait, not
    // to the whole start.
    while (text.find('\n') == std::string::npos && poll(&fd, 1, 10000) > 0) {
        char buffer[256];
        const ssize_t n = read(out_, buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, std::size_t(n));
    }
    const auto colon = text.rfind(':');
    if (text.find("listening on") == std::string::npos || colon == std::string::npos)
        throw std::runtime_error(argv[0] + " did not start: " + text);
    std::stringstream list(text.substr(colon + 1));
    for (std::string port; std::getline(list, port, ',');) ports_.push_back(static_cast<uint16_t>(std::stoi(port)));
}

ServerProcess::~ServerProcess() {
    if (!stopped_) stop();
    close(out_);
}

ProcessSample sampleProcess(pid_t pid) {
    const std::string dir = pid == 0 ? "/proc/self" : "/proc/" + std::to_string(pid);
    ProcessSample s;
    std::ifstream stat(dir + "/stat");
    std::string content((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The process name in parentheses may itself hold spaces or parentheses, so splitting starts
    // after the last one, at field 3.
    std::stringstream fields(content.substr(content.rfind(')') + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) stime = std::stoull(field);
    }
    // Both times are in clock ticks: 250 ticks at 100 per second are 2.5 seconds.
    s.cpuSeconds = double(utime + stime) / double(sysconf(_SC_CLK_TCK));
    std::ifstream status(dir + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) s.rssKiB = std::stod(line.substr(6));
        if (line.starts_with("VmHWM:")) s.peakRssKiB = std::stod(line.substr(6));
    }
    return s;
}

int ServerProcess::stop() {
    stopped_ = true;
    child_->stop(kStopGraceSeconds);
    const int code = child_->exitCode().value_or(-1);
    return code >= 128 ? -1 : code;  // ended by a signal
}
}  // namespace rooms::load
