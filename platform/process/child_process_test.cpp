/*
 * Starts small system programs and checks their output, exit codes, open descriptors and end. Most
 * tests start a child through started() and poll it with endsWithin(), whose calls to running()
 * also record the exit code that is read afterwards. The programs are expected in /bin, and the
 * last test reads /proc.
 */
#include "platform/process/child_process.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/testing/temp_assets.hpp"

namespace {
using platform::ChildProcess;

// Uses EXPECT because gtest's ASSERT cannot return from a function with a result; the tests must
// therefore check the pointer themselves.
std::unique_ptr<ChildProcess> started(std::vector<std::string> argv, const std::string& output = "") {
    std::string error;
    auto child = ChildProcess::start({std::move(argv), output}, error);
    EXPECT_TRUE(child) << error;
    return child;
}

bool endsWithin(ChildProcess& child, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (child.running() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Asks once more, so a child that ended during the last sleep still counts as ended.
    return !child.running();
}

std::string contents(const std::string& file) {
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

TEST(ChildProcess, TheArgumentsReachTheProgramAsTheyAreAndItsOutputTheFile) {
    engine::testing::TempAssets dir;
    const std::string out = dir.dir() + "/out.txt";
    // Quotes, a semicolon and a dollar sign are plain text to the program: no shell reads them.
    auto child = started({"/bin/echo", "room-1; rm -rf $HOME", "'quoted'"}, out);
    ASSERT_TRUE(child);
    ASSERT_TRUE(endsWithin(*child, 10));
    EXPECT_EQ(child->exitCode(), 0);
    EXPECT_EQ(contents(out), "room-1; rm -rf $HOME 'quoted'\n");
}

TEST(ChildProcess, ItsOutputCanGoToAPipeWhileItsErrorsStayOurs) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::string error;
    auto child = ChildProcess::start({{"/bin/sh", "-c", "echo listening; echo oops >&2"}, "", fds[1]}, error);
    // The child has its own copy. Left open here, this write end would keep the read loop below
    // waiting for an end that never comes.
    close(fds[1]);
    ASSERT_TRUE(child) << error;
    ASSERT_TRUE(endsWithin(*child, 10));
    std::string read;
    char buffer[64];
    // Reading can wait until the child has ended because its one short line fits in the pipe's
    // buffer. read() gives 0 once no write end is open.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) read.append(buffer, std::size_t(n));
    close(fds[0]);
    EXPECT_EQ(read, "listening\n") << "only the standard output reaches the pipe";
}

TEST(ChildProcess, AProgramThatCannotRunIsRefusedWithAReason) {
    std::string error;
    // Refused before any process is made, so the error can name the path.
    EXPECT_FALSE(ChildProcess::start({{"/no/such/program"}, ""}, error));
    EXPECT_NE(error.find("/no/such/program"), std::string::npos) << error;
    EXPECT_FALSE(ChildProcess::start({{}, ""}, error));
}

TEST(ChildProcess, ItsExitCodeIsKeptAndAStopEndsARunningOne) {
    auto failing = started({"/bin/false"});
    ASSERT_TRUE(failing);
    ASSERT_TRUE(endsWithin(*failing, 10));
    EXPECT_EQ(failing->exitCode(), 1);

    auto sleeper = started({"/bin/sleep", "30"});
    ASSERT_TRUE(sleeper);
    EXPECT_TRUE(sleeper->running());
    sleeper->stop(2);
    EXPECT_FALSE(sleeper->running());
    // SIGTERM is 15, so the code is 143. It also shows that sleep ended on the first, polite
    // signal and not on SIGKILL.
    EXPECT_EQ(sleeper->exitCode(), 128 + SIGTERM);
}

TEST(ChildProcess, DroppingTheHandleEndsTheProgram) {
    // Kept outside the block, since the handle that knows it is gone by the time of the check.
    pid_t pid = 0;
    {
        auto sleeper = started({"/bin/sleep", "30"});
        ASSERT_TRUE(sleeper);
        pid = sleeper->pid();
    }
    // Signal 0 only asks whether the process exists. One that has ended but was not waited for
    // would still be found, so this also proves that the destructor collected it.
    EXPECT_NE(kill(pid, 0), 0) << "the process is gone, its entry freed";
}

TEST(ChildProcess, NoneOfThisProcessesFilesAreOpenInIt) {
    engine::testing::TempAssets dir;
    const std::string out = dir.dir() + "/fds.txt";
    int kept[2];
    ASSERT_EQ(pipe(kept), 0);  // without close-on-exec, as a library might leave one
    auto child = started({"/bin/ls", "/proc/self/fd"}, out);
    ASSERT_TRUE(child);
    ASSERT_TRUE(endsWithin(*child, 10));
    std::istringstream listed(contents(out));
    // 0 to 2 are the standard streams, and 3 is the directory that ls itself opens to list.
    for (std::string fd; listed >> fd;)
        EXPECT_TRUE(fd == "0" || fd == "1" || fd == "2" || fd == "3") << "descriptor " << fd << " leaked";
    close(kept[0]);
    close(kept[1]);
}
}  // namespace
