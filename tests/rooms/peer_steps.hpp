#pragma once
// Steps the end-to-end tests take with peer processes: start one, wait for a line, quit.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/rooms/child_process.hpp"

namespace rooms::testing {
// A room_peer process on `port`, with `extra` arguments (--rogue X, --attack X ...).
inline std::unique_ptr<ChildProcess> startPeer(const std::string& port, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> argv{ROOMS_PEER, "--port", port};
    argv.insert(argv.end(), extra.begin(), extra.end());
    return std::make_unique<ChildProcess>(argv);
}

// Waits for a line that starts with `line`, after the line awaited before.
inline void expectLine(ChildProcess& p, const std::string& line, double seconds = 10) {
    const auto seen = p.waitFor(line, seconds);
    ASSERT_TRUE(seen) << "waited for '" << line << "'; had:\n" << fmt::format("{}", fmt::join(p.lines(), "\n"));
}

inline void quitPeer(ChildProcess& p) {
    p.send("quit");
    EXPECT_EQ(p.wait(), 0);
}
}  // namespace rooms::testing
