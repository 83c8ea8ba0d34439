// The load tool's server never outlives the tool, however the tool ends.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/rooms/child_process.hpp"

namespace {
using rooms::testing::ChildProcess;
using Clock = std::chrono::steady_clock;

// The processes `pid` started, from /proc (every thread's list).
std::vector<pid_t> childrenOf(pid_t pid) {
    std::vector<pid_t> found;
    std::ifstream list("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    for (pid_t child; list >> child;) found.push_back(child);
    return found;
}

// `pid` has a socket open.
bool hasSocket(pid_t pid) {
    std::error_code error;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error))
        if (std::filesystem::read_symlink(fd.path(), error).string().starts_with("socket:")) return true;
    return false;
}

// Gone, or a zombie waiting for whoever adopted it to collect it.
bool ended(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    if (text.empty()) return true;
    const auto close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'Z';
}

template <class Condition>
bool within(double seconds, Condition condition) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (Clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

TEST(LoadTool, AKilledToolTakesItsServerWithIt) {
    ChildProcess load({ROOMS_LOAD, "--rooms", "2", "--seconds", "60", "--warmup", "1"});
    std::vector<pid_t> servers;
    ASSERT_TRUE(within(30, [&] { return !(servers = childrenOf(load.pid())).empty(); }))
        << "the tool started no server";
    // The tool's peers open their sockets once the server has said where it listens: from then on
    // the server runs on its own, and nothing but the kernel's care ends it with the tool.
    ASSERT_TRUE(within(30, [&] { return hasSocket(load.pid()); })) << "the tool's peers never started";
    kill(load.pid(), SIGKILL);
    load.wait(10);
    for (const pid_t server : servers)
        EXPECT_TRUE(within(10, [&] { return ended(server); })) << "server " << server << " outlived the tool";
}
}  // namespace
