// Level 1 of the shipped battle played headless by the autoplay player through the real input
// path, to a result: an active player wins it, a player who never acts loses it.
#include "game/battle/autoplay/autoplay.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/testing/temp_assets.hpp"
#include "game/battle/character.hpp"
#include "game/battle/character_manager.hpp"
#include "game/battle/mobile.hpp"
#include "game/battle/touch_layout.hpp"
#include "game/common/ad_requests.hpp"
#include "tests/battle/battle_world.hpp"

namespace {
using game::battle::AutoplayOptions;
using game::battle::playBattle;

// The fixed seed and frame time make a battle repeatable, so the tests here can expect an exact
// result. `passive` is the only thing that differs between the battle that must be won and the one
// that must be lost.
AutoplayOptions levelOne(bool passive) {
    AutoplayOptions o;
    o.level = 1;
    o.seed = 7;
    o.maxSeconds = 600;
    o.frameTime = 1.0f / 30.0f;
    o.passive = passive;
    o.quiet = true;
    return o;
}

TEST(AutoplayLevelOne, AnActivePlayerDestroysTheEnemyCastle) {
    battle_e2e::ShippedWorld shipped;
    engine::testing::TempAssets dir;
    AutoplayOptions o = levelOne(false);
    o.eventsFile = dir.dir() + "/events.jsonl";
    // The request count belongs to the whole process and may already have been raised by earlier
    // tests, so the victory is checked as one more than this starting value.
    const int ads = game::AdRequests::requestCount();
    const auto summary = playBattle(shipped.world.engine(), o);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->result, "victory") << summary->toText();
    EXPECT_EQ(summary->enemyCastle, 0);
    EXPECT_GT(summary->playerCastle, 0);
    EXPECT_GT(summary->troopsPlaced, 5);
    EXPECT_GT(summary->kills, 10);
    EXPECT_EQ(shipped.world.prefs().getInt("SavedLevel1"), 1);
    EXPECT_EQ(game::AdRequests::requestCount(), ads + 1);

    // The event file tells the battle's story in order of game time.
    std::ifstream in(o.eventsFile);
    std::set<std::string> kinds;
    // Starting below zero lets an event at time 0 pass. The check is "not earlier than", because
    // several events may fall in the same frame and share a time.
    double last = -1;
    int lines = 0;
    // The count goes up after each line has been parsed. A line that is not valid JSON makes the
    // parser throw, which fails the test.
    for (std::string line; std::getline(in, line); ++lines) {
        const auto j = nlohmann::json::parse(line);
        EXPECT_GE(j["t"].get<double>(), last);
        last = j["t"].get<double>();
        kinds.insert(j["event"].get<std::string>());
    }
    // The set shows only that each kind occurred at least once; neither the order of the kinds nor
    // their number is checked here.
    for (const char* kind : {"battle started", "troop placed", "enemy group spawned", "unit died",
                             "castle part fell", "gold added", "victory"})
        EXPECT_TRUE(kinds.count(kind)) << kind;
    EXPECT_FALSE(kinds.count("defeat"));
    EXPECT_GT(lines, 50);
}

TEST(AutoplayLevelOne, APlayerWhoNeverActsLosesTheCastle) {
    battle_e2e::ShippedWorld shipped;
    const auto summary = playBattle(shipped.world.engine(), levelOne(true));
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->result, "defeat") << summary->toText();
    EXPECT_EQ(summary->playerCastle, 0);
    EXPECT_EQ(summary->troopsPlaced, 0);
    EXPECT_EQ(shipped.world.prefs().getInt("SavedLevel1"), 0);
}

TEST(AutoplayLevelOne, TheSameSeedPlaysTheSameBattle) {
    // Each call builds a world of its own, so the second battle shares nothing with the first
    // except the process's static state. A value left over there that changed the battle would
    // show as a difference in the summary.
    const auto play = [] {
        battle_e2e::ShippedWorld shipped;
        AutoplayOptions o = levelOne(false);
        o.maxSeconds = 40;
        return playBattle(shipped.world.engine(), o)->toJson();
    };
    EXPECT_EQ(play(), play());
}
// On the touch layout a move order turns deploy mode off; the player turns it on again, as a
// person would, and goes on placing troops instead of hoarding gold.
TEST(AutoplayLevelOne, OnTheTouchLayoutThePlayerDeploysAgainAfterAMoveOrder) {
    battle_e2e::ShippedWorld shipped;
    engine::Engine& engine = shipped.world.engine();
    game::battle::installBattleSystems(engine, true);
    // These flags are static and keep what an earlier test left in them, so they are set before
    // the battle begins.
    game::battle::Mobile::deployMode = true;
    game::battle::Mobile::selectionModeMove = false;
    game::battle::CharacterManager::selectionMode = false;
    engine::testing::TempAssets dir;
    AutoplayOptions o = levelOne(false);
    o.maxSeconds = 80;
    o.eventsFile = dir.dir() + "/events.jsonl";
    // Negative means that no order has been seen yet. The callback writes the time once and then
    // returns early, so later orders do not move it.
    double firstOrder = -1;
    o.afterFrame = [&] {
        if (firstOrder >= 0) return;
        for (const engine::SceneObject* k : engine.objects().findAllWithTag("Knight"))
            if (const auto* c = k->get<game::battle::Character>(); c && c->goingToClickedPos)
                firstOrder = engine.time().time;
    };
    const auto summary = playBattle(engine, o);
    // Switched back before the first ASSERT, since a failed one leaves the test at once and would
    // hand the touch layout on to later tests.
    game::battle::installBattleSystems(engine, false);
    ASSERT_TRUE(summary);
    ASSERT_GE(firstOrder, 0) << "a move order reached the units by taps: " << summary->toText();
    EXPECT_TRUE(game::battle::Mobile::deployMode);
    EXPECT_FALSE(game::battle::CharacterManager::selectionMode);
    std::ifstream in(o.eventsFile);
    int placedAfterTheOrder = 0;
    for (std::string line; std::getline(in, line);) {
        const auto j = nlohmann::json::parse(line);
        // The condition adds 1 or 0. A troop placed at the very time of the order does not count,
        // only later ones.
        placedAfterTheOrder += j["event"] == "troop placed" && j["t"].get<double>() > firstOrder;
    }
    EXPECT_GE(placedAfterTheOrder, 3) << summary->toText();
    // Level 1 starts with 600 gold, so a player who stopped buying would climb past this limit as
    // income arrives.
    EXPECT_LT(summary->gold, 1000) << "the purse is spent, not hoarded: " << summary->toText();
}
}  // namespace
