/*
 * Starts a program with fork and exec and follows it until its exit is collected. start() checks
 * the program, opens the output and builds the argument array before the fork, which leaves
 * becomeChild() only descriptors to arrange. running(), stop() and the destructor share exitCode_:
 * once it is set, pid_ is neither signalled nor waited for again, since the system may give that
 * number to another process. No lock guards this state.
 */
#include "platform/process/child_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace platform {
namespace {
// In the new process, between fork and exec: only calls that are safe there.
[[noreturn]] void becomeChild(const std::vector<char*>& argv, int output, bool errorsToo, pid_t parent) {
#if defined(__linux__)
    // The kernel kills the child when the game dies, however it dies; a game that died before
    // this line is caught by the parent check.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    // If the parent died before the request above, this process already has a new parent and no
    // signal would come.
    if (getppid() != parent) _exit(127);
    const int nothing = open("/dev/null", O_RDONLY);
    if (nothing >= 0) dup2(nothing, STDIN_FILENO);
    // The copies made by dup2 stay open across exec, although `output` itself is marked
    // close-on-exec.
    dup2(output, STDOUT_FILENO);
    if (errorsToo) dup2(output, STDERR_FILENO);
    // The game's sockets, windows and files stay the game's.
#if defined(__linux__) && defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 34)
    if (close_range(3, ~0U, 0) != 0)
#endif
        for (int fd = 3; fd < 4096; ++fd) close(fd);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and buffered output copied from
    // the parent, which must not run twice.
    _exit(127);
}
}  // namespace

std::unique_ptr<ChildProcess> ChildProcess::start(const ChildSpec& spec, std::string& error) {
    if (spec.argv.empty()) {
        error = "no program to start";
        return nullptr;
    }
    // Checked before the fork so that the caller gets a reason; a failure in execv shows only as
    // exit code 127.
    if (access(spec.argv[0].c_str(), X_OK) != 0) {
        error = spec.argv[0] + " cannot be run: " + std::strerror(errno);
        return nullptr;
    }
    const bool toDescriptor = spec.outputDescriptor >= 0;
    const std::string to = spec.outputFile.empty() ? "/dev/null" : spec.outputFile;
    // The copy is numbered 3 or higher, so setting up descriptors 0 to 2 in the child cannot
    // overwrite it. The caller's own descriptor stays open.
    const int output = toDescriptor ? fcntl(spec.outputDescriptor, F_DUPFD_CLOEXEC, 3)
                                    : open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (output < 0) {
        error = (toDescriptor ? std::string("cannot write to the given descriptor") : "cannot write " + to) + ": " +
                std::strerror(errno);
        return nullptr;
    }
    // The pointers borrow the strings in `spec`, and execv needs the null at the end.
    std::vector<char*> argv;
    for (const std::string& a : spec.argv) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) becomeChild(argv, output, !toDescriptor, parent);
    // Saved first, because close() may change errno.
    const int forkError = errno;
    close(output);
    if (pid < 0) {
        error = std::string("cannot start a process: ") + std::strerror(forkError);
        return nullptr;
    }
    return std::unique_ptr<ChildProcess>(new ChildProcess(pid));
}

ChildProcess::~ChildProcess() {
    if (!exitCode_) stop(2);
}

void ChildProcess::noteExit(int status) {
    // An exit with 3 gives 3; an end by SIGKILL, signal 9, gives 137.
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 255;
}

bool ChildProcess::running() {
    if (exitCode_) return false;
    int status = 0;
    // WNOHANG returns 0 at once while the child runs, which leaves exitCode_ empty.
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) noteExit(status);
    if (done < 0) exitCode_ = 255;  // not ours to wait for any more
    return !exitCode_;
}

void ChildProcess::stop(double graceSeconds) {
    // Collects an exit that has already happened, so the signal goes only to a process that is
    // still ours.
    if (!running()) return;
    kill(pid_, SIGTERM);
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(graceSeconds);
    while (running() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!running()) return;
    kill(pid_, SIGKILL);
    int status = 0;
    // Waits without a limit: SIGKILL cannot be caught or ignored, and the wait frees the process
    // entry.
    if (waitpid(pid_, &status, 0) == pid_)
        noteExit(status);
    else
        exitCode_ = 255;
}
}  // namespace platform
