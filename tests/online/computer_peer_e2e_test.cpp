// Computer players online, each the game in its own process, against the real room server on
// loopback, in short battles (tests/online/short_battle_content.hpp).
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/prefs/sqlite_preferences.hpp"
#include "engine/testing/temp_assets.hpp"
#include "tests/online/short_battle_content.hpp"
#include "tests/rooms/child_process.hpp"
#include "tests/rooms/server_process.hpp"

namespace {
using rooms::testing::ChildProcess;
using rooms::testing::ServerProcess;

// Generous: sanitized games and a server may share two loaded cores.
constexpr double battleSeconds = 150;

bool logSays(const std::string& file, const std::string& text, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            if (line.find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// The first number after `text` in the log, once it is there; 0 when it never comes.
long numberAfter(const std::string& file, const std::string& text, double seconds) {
    if (!logSays(file, text, seconds)) return 0;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (const auto at = line.find(text); at != std::string::npos) return std::stol(line.substr(at + text.size()));
    return 0;
}

// Gone, or dead and waiting for its new parent to notice.
bool processGone(long pid, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string content((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        if (content.empty() || content.substr(content.rfind(')') + 2, 1) == "Z") return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

std::string shown(const ChildProcess& p) {
    return fmt::format("{}", fmt::join(p.lines(), "\n"));
}

class ComputerPeers : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_NO_THROW(server_ = std::make_unique<ServerProcess>(ROOMS_SERVER)); }
    void TearDown() override {
        if (server_) {
            EXPECT_EQ(server_->stop(), 0);
        }
    }
    std::string profile(const std::string& name) const { return folder_.dir() + "/" + name; }
    std::unique_ptr<ChildProcess> peer(const std::string& name, int seed, int games) const {
        return std::make_unique<ChildProcess>(std::vector<std::string>{
            SANDKEEP_GAME, "--headless", "--online", "--autoplay", "--server", server_->address(), "--name", name,
            "--games", std::to_string(games), "--seed", std::to_string(seed), "--json", "--events",
            profile(name) + "/events.jsonl", "--max-seconds", std::to_string(battleSeconds), "--dt", "0.033",
            "--assets", content_.dir(), "--profile", profile(name), "--log-level", "warn"});
    }
    // The next summary line of `p`: one JSON object.
    static nlohmann::json summary(ChildProcess& p) {
        const auto line = p.waitFor("{", battleSeconds + 60);
        EXPECT_TRUE(line) << shown(p);
        return line ? nlohmann::json::parse(*line) : nlohmann::json::object();
    }

    // A player's game at the online menu, with its name stored, that presses Battle and, once it
    // shows in the waiting room, "Play the computer"; in the battle the player does nothing.
    std::unique_ptr<ChildProcess> playerAskingForTheComputer() const {
        engine::SqlitePreferences(profile("Player")).setString("Username", "Player");
        return std::make_unique<ChildProcess>(std::vector<std::string>{
            SANDKEEP_GAME, "--headless", "--online", "--server", server_->address(), "--press", "Battle button",
            "--press", "Play the computer button", "--seconds", "600", "--dt", "0.033", "--assets", content_.dir(),
            "--profile", profile("Player"), "--log-level", "warn"});
    }
    std::string playerLog() const { return profile("Player") + "/sandkeep.log"; }

    std::unique_ptr<ServerProcess> server_;
    engine::testing::TempAssets folder_;
    online_testing::ShortBattleContent content_{SANDKEEP_ASSETS};
};

// Both players see the same battle from the two sides: one wins, the other loses, after the
// same time, each one's kills the other's losses; then both go back to the menu and meet again.
TEST_F(ComputerPeers, TwoFinishABattleWithOppositeResultsAndPlayASecond) {
    const auto ana = peer("Ana", 3, 2);
    ASSERT_TRUE(logSays(profile("Ana") + "/sandkeep.log", "joined room-", 60)) << "Ana made no room";
    const auto bob = peer("Bob", 4, 2);
    for (int game = 1; game <= 2; ++game) {
        SCOPED_TRACE(fmt::format("battle {}", game));
        const nlohmann::json a = summary(*ana), b = summary(*bob);
        ASSERT_EQ(a.value("game", 0), game) << a.dump();
        ASSERT_EQ(b.value("game", 0), game) << b.dump();
        EXPECT_NE(a["side"], b["side"]);
        EXPECT_EQ(a["opponent"], "Bob");
        EXPECT_EQ(b["opponent"], "Ana");
        const std::set<std::string> results{a["result"].get<std::string>(), b["result"].get<std::string>()};
        EXPECT_EQ(results, (std::set<std::string>{"victory", "defeat"})) << a.dump() << "\n" << b.dump();
        EXPECT_EQ(a["battleSeconds"], b["battleSeconds"]);
        EXPECT_EQ(a["kills"], b["losses"]);
        EXPECT_EQ(a["losses"], b["kills"]);
        EXPECT_GT(a["troopsPlaced"].get<int>() + b["troopsPlaced"].get<int>(), 0);
    }
    EXPECT_EQ(ana->wait(30), 0) << shown(*ana);
    EXPECT_EQ(bob->wait(30), 0) << shown(*bob);
    // The event file tells both battles, from the start to the result.
    std::ifstream events(profile("Ana") + "/events.jsonl");
    int starts = 0, ends = 0, placed = 0;
    for (std::string line; std::getline(events, line);) {
        const std::string event = nlohmann::json::parse(line).value("event", "");
        starts += event == "battle started";
        ends += event == "victory" || event == "defeat";
        placed += event == "troop placed";
    }
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(ends, 2);
    EXPECT_GT(placed, 0);
}

// The waiting room's button brings a computer opponent into this very room; the opponent plays
// the battle, leaves with its result, and its process ends while the game goes on.
TEST_F(ComputerPeers, TheWaitingRoomsButtonBringsAComputerOpponentThatLeavesAfterTheBattle) {
    const auto game = playerAskingForTheComputer();
    const long pid = numberAfter(playerLog(), "computer opponent started (pid ", 60);
    ASSERT_GT(pid, 0) << "the button was not offered or did not start the opponent";
    EXPECT_TRUE(logSays(playerLog(), "Second player entered (Computer)", 60));
    EXPECT_TRUE(logSays(playerLog(), fmt::format("the computer opponent (pid {}) has left (exit code 0)", pid),
                        battleSeconds + 60));
    EXPECT_TRUE(processGone(pid, 5));
    std::ifstream console(profile("Player") + "/computer opponent/console.txt");
    const std::string said((std::istreambuf_iterator<char>(console)), std::istreambuf_iterator<char>());
    EXPECT_NE(said.find("online battle 1 as client against Player: victory"), std::string::npos) << said;
    kill(game->pid(), SIGTERM);
    game->wait(10);
}

// The load tool's players are the game itself: a pair of them finishes its battle, and the
// report counts the calls and the stream entries they exchanged, each apart.
TEST_F(ComputerPeers, TheLoadToolsPlayersFinishTheirBattleAndTheirTrafficIsCountedApart) {
    ChildProcess load({ROOMS_LOAD, "--bots", "2", "--style", "computer,beginner", "--battle-seconds",
                       std::to_string(battleSeconds), "--bot-dt", "0.033", "--game", SANDKEEP_GAME, "--server",
                       ROOMS_SERVER, "--assets", content_.dir()});
    const auto finished = load.waitFor("battles finished: ", battleSeconds + 90);
    ASSERT_TRUE(finished) << shown(load);
    EXPECT_TRUE(finished->starts_with("battles finished: 1 (")) << shown(load);
    ASSERT_TRUE(load.waitFor("players that ended with an error: 0 of 2; stopped at the end of the run: 0")) << shown(load);
    // Each peer counts up to its own end of the battle, so the two sides may differ by a little.
    for (const char* what : {"calls: ", "stream entries: "}) {
        const auto line = load.waitFor(what);
        ASSERT_TRUE(line) << what << "\n" << shown(load);
        unsigned long sent = 0, received = 0;
        ASSERT_EQ(std::sscanf(line->c_str() + std::strlen(what), "%lu sent, %lu received", &sent, &received), 2)
            << *line;
        EXPECT_GT(sent, 0u) << *line;
        EXPECT_NEAR(double(received), double(sent), 0.1 * double(sent)) << *line;
    }
    EXPECT_EQ(load.wait(30), 0) << shown(load);
}

// However the game ends, its computer opponent ends with it: here the game is killed outright.
TEST_F(ComputerPeers, KillingTheGameKillsItsComputerOpponent) {
    const auto game = playerAskingForTheComputer();
    const long pid = numberAfter(playerLog(), "computer opponent started (pid ", 60);
    ASSERT_GT(pid, 0);
    ASSERT_FALSE(processGone(pid, 1)) << "the opponent should be running";
    kill(game->pid(), SIGKILL);
    EXPECT_EQ(game->wait(10), -1);
    EXPECT_TRUE(processGone(pid, 3)) << "the computer opponent outlived its game";
}
}  // namespace
