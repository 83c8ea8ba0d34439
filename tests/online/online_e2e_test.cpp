// Two players, each the game in its own process, meet through the real room server on loopback
// and play, through the real input path.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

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
    static std::unique_ptr<ChildProcess> player(const std::string& nickname, bool shortBattle = false) {
        std::vector<std::string> argv{ONLINE_PLAYER, SANDKEEP_ASSETS, nickname};
        if (shortBattle) argv.emplace_back("--short-battle");
        return std::make_unique<ChildProcess>(argv);
    }
    // Generous waits: two sanitized games and a server may share two loaded cores. The line read.
    static std::string expect(ChildProcess& p, const std::string& prefix, double seconds = 30) {
        const auto line = p.waitFor(prefix, seconds);
        EXPECT_TRUE(line) << "waited for '" << prefix << "'; had:\n" << fmt::format("{}", fmt::join(p.lines(), "\n"));
        return line.value_or("");
    }
    // Ana, alone, creates the room and waits as master client; then Bob joins and follows her
    // (straight into the battle when Ana moves on before his waiting room's first frame). Both
    // castles start on both peers.
    void meet(bool shortBattle = false) {
        ana = player("Ana", shortBattle);
        expect(*ana, "scene Waiting room");
        bob = player("Bob", shortBattle);
        for (ChildProcess* p : {ana.get(), bob.get()}) {
            expect(*p, "scene Online battle");
            expect(*p, "started");
        }
    }
    // For reports in no fixed order with the others (a peer's gold comes a second after its own
    // castle starts, which may be before or after the other castle reaches it): `count` lines
    // among all read, whatever `expect` has read past. The lines found.
    static std::vector<std::string> expectAnywhere(ChildProcess& p, const std::string& prefix, std::size_t count = 1,
                                                   double seconds = 30) {
        std::vector<std::string> found = p.waitForAnywhere(prefix, count, seconds);
        EXPECT_EQ(found.size(), count) << "waited for " << count << " of '" << prefix << "'; had:\n"
                                       << fmt::format("{}", fmt::join(p.lines(), "\n"));
        return found;
    }
    static std::set<std::string> seen(const ChildProcess& p, const std::string& prefix) {
        std::set<std::string> lines;
        for (const std::string& l : p.lines())
            if (l.starts_with(prefix)) lines.insert(l);
        return lines;
    }
    std::unique_ptr<ServerProcess> server_;
    std::unique_ptr<ChildProcess> ana, bob;
};

TEST_F(OnlineEndToEnd, TwoPlayersMeetReachTheBattleAndSeeEachOthersNames) {
    meet();
    EXPECT_EQ(seen(*ana, "banner"), std::set<std::string>{"banner Ana vs Bob"});
    EXPECT_EQ(seen(*bob, "banner"), std::set<std::string>{"banner Bob vs Ana"});
    ana->send("quit");
    bob->send("quit");
    EXPECT_EQ(ana->wait(30), 0);
    EXPECT_EQ(bob->wait(30), 0);
}

// A short battle (weak castle parts, gold and the bomb at once) from the first troops to the
// result and back to the online menu.
TEST_F(OnlineEndToEnd, AShortBattleFromTheFirstTroopsToTheResult) {
    meet(true);
    expectAnywhere(*ana, "gold 2000");
    expectAnywhere(*bob, "gold 2000");

    // Three footmen before Ana's castle, a knight before Bob's: both peers see the same units,
    // with the same view ids and sides.
    for (const char* command : {"troop 0", "tap -26 6", "tap -26 -6", "tap -26 0"}) ana->send(command);
    for (const char* command : {"troop 2", "tap 20 0"}) bob->send(command);
    for (ChildProcess* p : {ana.get(), bob.get()})
        for (int i = 0; i < 4; ++i) expect(*p, "unit ");
    const std::set<std::string> units = seen(*ana, "unit ");
    EXPECT_EQ(seen(*bob, "unit "), units);
    std::vector<std::string> footmen;
    for (const std::string& u : units)
        if (u.ends_with(" master")) footmen.push_back(u.substr(5, u.size() - 12));
    ASSERT_EQ(footmen.size(), 3u);
    EXPECT_EQ(units.size() - footmen.size(), 1u) << "Bob's knight, made for him by the master client";

    // Bob's bomb among Ana's footmen: they die on both peers, and Bob, not Ana, reads the kill lines.
    bob->send("bomb -22 2");
    for (const std::string& id : footmen)
        for (ChildProcess* p : {ana.get(), bob.get()}) expectAnywhere(*p, "gone " + id);
    EXPECT_EQ(expectAnywhere(*bob, "kill ", 3), std::vector<std::string>(3, "kill ENEMY FOOTMAN KILLED"));

    // Ana's knights before Bob's castle (a short battle places anywhere) bring it down.
    for (const char* command : {"troop 2", "tap 26 0", "tap 26 12", "tap 26 -12", "tap 24 20", "tap 24 -20"})
        ana->send(command);
    const std::string won = expect(*ana, "result ", 60);
    const std::string lost = expect(*bob, "result ", 30);
    // "result TITLE mm:ss ENEMIES ALLIES": the master client's duration on both, the counts mirrored.
    int anaEnemies = -1, anaAllies = -1, bobEnemies = -1, bobAllies = -1;
    char anaTime[8] = {}, bobTime[8] = {};
    ASSERT_EQ(std::sscanf(won.c_str(), "result VICTORY %7s %d %d", anaTime, &anaEnemies, &anaAllies), 3) << won;
    ASSERT_EQ(std::sscanf(lost.c_str(), "result DEFEAT %7s %d %d", bobTime, &bobEnemies, &bobAllies), 3) << lost;
    EXPECT_STREQ(anaTime, bobTime);
    EXPECT_EQ(anaAllies, 3) << "the three footmen";
    EXPECT_EQ(bobEnemies, anaAllies);
    EXPECT_EQ(bobAllies, anaEnemies);

    // Both go back to the online menu from the result panel, after a full-screen ad.
    for (ChildProcess* p : {ana.get(), bob.get()}) {
        p->send("menu");
        expect(*p, "ads 1");
        expect(*p, "scene Start Menu");
        p->send("quit");
        EXPECT_EQ(p->wait(30), 0);
    }
}

TEST_F(OnlineEndToEnd, WhenOnePlayerLeavesTheOtherReturnsToTheOnlineMenuAfterAnAd) {
    meet();
    ana->send("quit");
    EXPECT_EQ(ana->wait(30), 0);
    expect(*bob, "ads 1");
    expect(*bob, "scene Start Menu");
    bob->send("quit");
    EXPECT_EQ(bob->wait(30), 0);
}

TEST_F(OnlineEndToEnd, WhenTheServerStopsBothReturnToTheOnlineMenu) {
    meet();
    EXPECT_EQ(server_->stop(), 0);
    server_.reset();
    for (ChildProcess* p : {ana.get(), bob.get()}) {
        expect(*p, "scene Start Menu");
        p->send("quit");
        EXPECT_EQ(p->wait(30), 0);
    }
}
}  // namespace
