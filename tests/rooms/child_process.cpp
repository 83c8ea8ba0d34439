/*
 * Starts a program with a pipe to its standard input and another from its standard output, and
 * turns what it prints into lines. Output is read only inside the waiting calls, on the caller's
 * thread, through readSome. The lines read are kept for good, and the two searches go over the
 * same list, one from a remembered position and one from the start. Once the child has been
 * reaped, a flag keeps its process id from being used again.
 */
#include "tests/rooms/child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

extern char** environ;

namespace rooms::testing {
ChildProcess::ChildProcess(const std::vector<std::string>& argv) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    // The child must not hold the parent's ends: with its own copy of the write end open, its
    // standard input would never reach the end.
    posix_spawn_file_actions_addclose(&actions, toChild[1]);
    posix_spawn_file_actions_addclose(&actions, fromChild[0]);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const int rc = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the child's ends, or its reads would not see the end of output when the
    // child exits.
    close(toChild[0]);
    close(fromChild[1]);
    in_ = toChild[1];
    out_ = fromChild[0];
    if (rc != 0) throw std::runtime_error("cannot start " + argv[0]);
    // For the whole test process: writing to a child that has gone then returns an error instead
    // of killing the test.
    signal(SIGPIPE, SIG_IGN);
}

ChildProcess::~ChildProcess() {
    if (!exited_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status_, 0);
    }
    if (in_ >= 0) close(in_);
    close(out_);
}

void ChildProcess::send(const std::string& line) {
    const std::string text = line + "\n";
    if (write(in_, text.data(), text.size()) < 0) return;  // the child is gone; waitFor reports it
}

void ChildProcess::closeInput() {
    if (in_ >= 0) close(in_);
    in_ = -1;
}

// False means that output has ended or failed; a quiet wait returns true, so callers keep their
// own deadline.
bool ChildProcess::readSome(int waitMs) {
    pollfd fd{out_, POLLIN, 0};
    if (poll(&fd, 1, waitMs) <= 0) return true;
    char buffer[4096];
    const ssize_t n = read(out_, buffer, sizeof buffer);
    if (n <= 0) return false;
    pending_.append(buffer, std::size_t(n));
    // "ab\ncd" yields the line "ab" and keeps "cd" until its newline arrives.
    for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
        lines_.push_back(pending_.substr(0, end));
        pending_.erase(0, end + 1);
    }
    return true;
}

std::optional<std::string> ChildProcess::waitFor(const std::string& prefix, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    bool open = true;
    while (true) {
        // The position moves past the match, so the next call finds a later line and never returns
        // the same one twice.
        for (; searched_ < lines_.size(); ++searched_)
            if (lines_[searched_].starts_with(prefix)) return lines_[searched_++];
        // Tested after the search, so lines already read are found even with a wait of 0 seconds.
        if (!open || std::chrono::steady_clock::now() >= until) return std::nullopt;
        open = readSome(10);
    }
}

std::vector<std::string> ChildProcess::waitForAnywhere(const std::string& prefix, std::size_t count, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::vector<std::string> found;
    std::size_t looked = 0;
    for (bool open = true;;) {
        for (; looked < lines_.size(); ++looked)
            if (lines_[looked].starts_with(prefix)) found.push_back(lines_[looked]);
        if (found.size() >= count || !open || std::chrono::steady_clock::now() >= until) return found;
        open = readSome(10);
    }
}

int ChildProcess::wait(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!exited_ && std::chrono::steady_clock::now() < until) {
        // Reading while waiting keeps a talkative child from blocking on a full pipe and never
        // exiting.
        readSome(10);
        if (waitpid(pid_, &status_, WNOHANG) == pid_) exited_ = true;
    }
    // Collects output left in the pipe after the exit. The bound matters because a quiet pipe also
    // returns true: 100 rounds of 10 ms are about a second.
    for (int i = 0; i < 100 && readSome(10); ++i) {
    }
    if (!exited_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status_, 0);
        exited_ = true;
        return -1;
    }
    // A child ended by a signal also gives -1. A repeated call returns the same result from the
    // stored status.
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}
}  // namespace rooms::testing
