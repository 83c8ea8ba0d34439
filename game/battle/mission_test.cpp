/*
 * Checks the mission rules as tables of inputs and expected results, one loop to a table. The
 * functions under test need no engine or scene, so the cases are plain values and their order does
 * not matter. The rows sit mostly on the edges, where a changed comparison would show first.
 */
#include "game/battle/mission.hpp"

#include <gtest/gtest.h>

namespace game::battle {
namespace {
struct TextCase {
    Mission mission;
    const char* text;
};

TEST(MissionText, EachCombinationOfGoals) {
    // The castle goal hides the other two in the text, so its row with 10 kills and 60 seconds
    // reads the same as its row with neither.
    const TextCase cases[] = {
        {{false, 0, 0}, "No mission"},
        {{false, -3, -1}, "No mission"},
        {{false, 0, 60}, "Battle at least 60 seconds."},
        {{false, 10, 0}, "Kill 10 enemies."},
        {{false, 10, 60}, "- Kill 10 enemies. \n- Battle at least 60 seconds."},
        {{true, 10, 60}, "Destroy castle of the opponent"},
        {{true, 0, 0}, "Destroy castle of the opponent"},
    };
    for (const auto& c : cases) EXPECT_EQ(missionText(c.mission), c.text);
}

struct VictoryCase {
    const char* name;
    Mission mission;
    float enemyStrength;
    int kills;
    float seconds;
    bool won;
};

TEST(VictoryRules, FirstRuleThatHolds) {
    // Rows give destroy goal, kill goal and time goal, then castle strength, kills and seconds.
    // The row from 9 to 11 kills pins the equality rule: 11 kills do not meet a lone goal of 10,
    // though 12 do once a time goal of 60 has passed.
    const VictoryCase cases[] = {
        {"castle gone with destroy goal", {true, 0, 0}, 0, 0, 0, true},
        {"castle standing", {true, 0, 0}, 1, 0, 100, false},
        {"castle gone without destroy goal", {false, 0, 0}, 0, 50, 100, false},
        {"no mission is never won", {false, 0, 0}, 0, 0, 1e6f, false},
        {"kill goal on equality", {false, 10, 0}, 5, 10, 1, true},
        {"kill goal jumped over 9 to 11", {false, 10, 0}, 5, 11, 1, false},
        {"kill goal not yet", {false, 10, 0}, 5, 9, 1, false},
        {"kills and time both met", {false, 10, 60}, 5, 12, 60.5f, true},
        {"kills met, time exactly 60", {false, 10, 60}, 5, 10, 60, false},
        {"time met, kills short", {false, 10, 60}, 5, 9, 90, false},
        {"time goal passed", {false, 0, 60}, 5, 0, 60.01f, true},
        {"time goal at the second", {false, 0, 60}, 5, 0, 60, false},
        {"destroy goal still honours kills", {true, 3, 0}, 5, 3, 0, true},
    };
    // The name is printed on failure, since the numbers alone would not tell which rule broke.
    for (const auto& c : cases)
        EXPECT_EQ(victoryReached(c.mission, c.enemyStrength, c.kills, c.seconds), c.won) << c.name;
}

TEST(VictoryRules, DefeatWhenThePlayerCastleHasNoStrength) {
    EXPECT_TRUE(defeatReached(0));
    EXPECT_TRUE(defeatReached(-4));
    EXPECT_FALSE(defeatReached(0.01f));
}

TEST(LevelKey, StoredLevelTextToSavedKey) {
    // "02" gives level 1 rather than 2, so a leading zero makes the text no valid level. "1", "35"
    // and "100" fall outside 2 to 34 and also end at level 1.
    const std::pair<const char*, const char*> cases[] = {
        {"17", "SavedLevel17"}, {"2", "SavedLevel2"},  {"34", "SavedLevel34"}, {"0", "SavedLevel1"},
        {"1", "SavedLevel1"},   {"", "SavedLevel1"},   {"35", "SavedLevel1"},  {"02", "SavedLevel1"},
        {"x", "SavedLevel1"},   {"-3", "SavedLevel1"}, {"100", "SavedLevel1"},
    };
    for (const auto& [text, key] : cases) EXPECT_EQ(savedLevelKey(text), key) << '"' << text << '"';
}
}  // namespace
}  // namespace game::battle
