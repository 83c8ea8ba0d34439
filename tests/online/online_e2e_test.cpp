// Two players, each the game in its own process, meet through the real room server on loopback.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <memory>

#include "tests/rooms/child_process.hpp"

namespace {
using rooms::testing::ChildProcess;

class OnlineEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        server_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{ROOMS_SERVER, "--port", "0", "--log-level", "warn"});
        const auto line = server_->waitFor("sandkeep-rooms listening on 127.0.0.1:");
        ASSERT_TRUE(line) << "the server did not start";
        setenv("SANDKEEP_ROOM_SERVER", line->substr(line->find("127.0.0.1:")).c_str(), 1);
    }
    void TearDown() override {
        unsetenv("SANDKEEP_ROOM_SERVER");
        kill(server_->pid(), SIGTERM);
        EXPECT_EQ(server_->wait(), 0);
    }
    static std::unique_ptr<ChildProcess> player(const std::string& nickname) {
        return std::make_unique<ChildProcess>(std::vector<std::string>{ONLINE_PLAYER, SANDKEEP_ASSETS, nickname});
    }
    // Generous waits: two sanitized games and a server may share two loaded cores.
    static void expect(ChildProcess& p, const std::string& line, double seconds = 30) {
        ASSERT_TRUE(p.waitFor(line, seconds))
            << "waited for '" << line << "'; had:\n" << fmt::format("{}", fmt::join(p.lines(), "\n"));
    }
    // Ana, alone, has created the room and waits as master client; Bob joins and follows her
    // (straight into the battle when Ana moves on before his waiting room's first frame).
    void meet(ChildProcess& ana, ChildProcess& bob) {
        expect(ana, "scene Online battle");
        expect(bob, "scene Online battle");
    }
    std::unique_ptr<ChildProcess> server_;
};

TEST_F(OnlineEndToEnd, TwoPlayersMeetReachTheBattleAndSeeEachOthersNames) {
    auto ana = player("Ana");
    expect(*ana, "scene Waiting room");
    auto bob = player("Bob");
    meet(*ana, *bob);
    expect(*ana, "banner Ana vs Bob");
    expect(*bob, "banner Bob vs Ana");
    // Each peer's own castle and the other's, whichever way Bob came in.
    for (ChildProcess* p : {ana.get(), bob.get()}) {
        const auto& seen = p->lines();  // the castles may have shown before the banner
        if (std::find(seen.begin(), seen.end(), "castles 2") == seen.end()) expect(*p, "castles 2");
    }
    ana->send("quit");
    bob->send("quit");
    EXPECT_EQ(ana->wait(30), 0);
    EXPECT_EQ(bob->wait(30), 0);
}

TEST_F(OnlineEndToEnd, WhenOnePlayerLeavesTheOtherReturnsToTheOnlineMenu) {
    auto ana = player("Ana");
    expect(*ana, "scene Waiting room");
    auto bob = player("Bob");
    meet(*ana, *bob);
    expect(*bob, "banner Bob vs Ana");
    ana->send("quit");
    EXPECT_EQ(ana->wait(30), 0);
    expect(*bob, "scene Start Menu");
    bob->send("quit");
    EXPECT_EQ(bob->wait(30), 0);
}
}  // namespace
