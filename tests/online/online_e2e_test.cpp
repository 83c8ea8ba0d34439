// Two players, each the game in its own process, meet through the real room server on loopback.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "tests/rooms/child_process.hpp"
#include "tests/rooms/server_process.hpp"

namespace {
using rooms::testing::ChildProcess;
using rooms::testing::ServerProcess;

class OnlineEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NO_THROW(server_ = std::make_unique<ServerProcess>(ROOMS_SERVER));
        setenv("SANDKEEP_ROOM_SERVER", server_->address().c_str(), 1);
    }
    void TearDown() override {
        unsetenv("SANDKEEP_ROOM_SERVER");
        if (server_) {
            EXPECT_EQ(server_->stop(), 0);
        }
    }
    static std::unique_ptr<ChildProcess> player(const std::string& nickname) {
        return std::make_unique<ChildProcess>(
            std::vector<std::string>{ONLINE_PLAYER, SANDKEEP_ASSETS, nickname});
    }
    // Generous waits: two sanitized games and a server may share two loaded cores.
    static void expect(ChildProcess& p, const std::string& line, double seconds = 30) {
        ASSERT_TRUE(p.waitFor(line, seconds)) << "waited for '" << line << "'; had:\n"
                                              << fmt::format("{}", fmt::join(p.lines(), "\n"));
    }
    // Ana, alone, has created the room and waits as master client; Bob joins and follows her
    // (straight into the battle when Ana moves on before his waiting room's first frame).
    void meet(ChildProcess& ana, ChildProcess& bob) {
        expect(ana, "scene Online battle");
        expect(bob, "scene Online battle");
    }
    std::unique_ptr<ServerProcess> server_;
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
