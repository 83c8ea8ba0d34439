/*
 * Runs an Xvfb child process for the lifetime of one object. The constructor spawns it with the
 * write end of a pipe, reads the chosen display number from the other end and exports it as
 * DISPLAY. A non-empty name marks success, while each failure leaves a reason instead. The
 * destructor ends the child.
 */
#include "tests/desktop/xvfb_display.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace desktop::testing {
namespace {
constexpr int startTimeoutMs = 15000;

// Xvfb writes its display number, once it listens, to the descriptor given by -displayfd.
std::string readDisplayNumber(int fd) {
    std::string text;
    char c = 0;
    pollfd p{fd, POLLIN, 0};
    // The time limit applies to the wait for each byte. A closed pipe makes read return 0, and
    // digits without a newline are dropped.
    while (poll(&p, 1, startTimeoutMs) > 0 && read(fd, &c, 1) == 1) {
        if (c == '\n') return text;
        text += c;
    }
    return {};
}
}  // namespace

XvfbDisplay::XvfbDisplay() {
    int fds[2];
    if (pipe(fds) != 0) {
        why_ = "no pipe for Xvfb";
        return;
    }
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args = {"Xvfb",         "-displayfd", fd,    "-screen", "0",
                                     "1920x1200x24", "-nolisten",  "tcp", "-noreset"};
    std::vector<char*> argv;
    // These pointers lead into the strings of `args`, which must stay unchanged until the spawn.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, a child that dies early ends the read at once instead of
    // after the timeout.
    close(fds[1]);
    if (spawned != 0) {
        // The destructor takes a pid above 0 for a running child, so a failed spawn must reset it.
        pid_ = -1;
        why_ = std::string("Xvfb cannot be started: ") + std::strerror(spawned);
        close(fds[0]);
        return;
    }
    const std::string number = readDisplayNumber(fds[0]);
    close(fds[0]);
    if (number.empty()) {
        why_ = "Xvfb started but offered no display within 15 s";
        return;
    }
    name_ = ":" + number;
    setenv("DISPLAY", name_.c_str(), 1);
}

XvfbDisplay::~XvfbDisplay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    // Waiting reaps the child, so no zombie is left behind.
    waitpid(pid_, &status, 0);
}
}  // namespace desktop::testing
