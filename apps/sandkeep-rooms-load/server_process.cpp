#include "apps/sandkeep-rooms-load/server_process.hpp"

#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace rooms::load {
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
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const int rc = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    out_ = pipeFds[0];
    if (rc != 0) throw std::runtime_error("cannot start " + argv[0]);
    if (!cpuList.empty() && !pinToCpus(pid_, cpuList))
        throw std::runtime_error("cannot pin the server to " + cpuList);

    std::string text;
    pollfd fd{out_, POLLIN, 0};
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
    std::stringstream fields(content.substr(content.rfind(')') + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) stime = std::stoull(field);
    }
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
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace rooms::load
