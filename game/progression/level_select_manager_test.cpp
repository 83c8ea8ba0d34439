// The level select's controller in small scenes built here: which taps choose a level, what a
// chosen level, the online button and the back key do, and in which order and after which waits.
#include "game/progression/level_select_manager.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.hpp"
#include "game/common/pref_keys.hpp"
#include "game/progression/level_menu_test_world.hpp"

namespace game::progression {
namespace {
using testing::MenusWorld;

// The name must match in length, prefix, digits and range; a near miss gives no level at all.
TEST(LevelSelect, OnlyTheExactNamesOfTheLevelButtonsNameALevel) {
    struct Case {
        const char* name;
        std::optional<int> level;
    };
    // The rejected names reach each check: 00, 35 and 99 fail the range, "_1", "_001" and the
    // label fail the length, "_0a" and "_-1" fail the digit test, and the lower-case name fails
    // the prefix.
    const Case cases[] = {
        {"MenuButton_01", 1},        {"MenuButton_09", 9},       {"MenuButton_10", 10}, {"MenuButton_34", 34},
        {"MenuButton_00", {}},       {"MenuButton_35", {}},      {"MenuButton_99", {}}, {"MenuButton_1", {}},
        {"MenuButton_001", {}},      {"MenuButton_0a", {}},      {"MenuButton_-1", {}}, {"menubutton_01", {}},
        {"MenuButton_01 label", {}}, {"Level 7 cover slab", {}}, {"multiplayer", {}},   {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(levelOfButton(c.name), c.level) << '"' << c.name << '"';
}

// Gives each test a level select that has already run one step, with three level buttons and the
// online button.
class LevelSelectScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        // The old choice differs from 1, so the reset on entry can be seen.
        w.world.prefs().setString(prefs::currentLevel, "12");  // chosen on the last visit
        screen =
            &w.screen<levelselectmanager>({"MenuButton_07", "MenuButton_09", "MenuButton_10", "multiplayer"});
        w.world.step();
    }
    std::string current() { return w.world.prefs().getString(prefs::currentLevel); }
    engine::AudioSource& tapSound() { return *w.world.find("Menu").get<engine::AudioSource>(); }
    std::string scene() { return w.scene(); }

    MenusWorld w;
    levelselectmanager* screen = nullptr;
};

TEST_F(LevelSelectScreen, EnteringResetsTheChosenLevelToOne) {
    EXPECT_EQ(current(), "1");
    // levelselectmanager itself sets neither of these two values, so the checks cover the screen
    // as a whole, base class included.
    EXPECT_EQ(w.engine().timeScale(), 1);
    EXPECT_EQ(w.world.prefs().getInt(prefs::soundEnabled), 1);
}

TEST(LevelSelect, ALevelIsStoredWithoutItsLeadingZeroThenTheBattleLoadsAfterHalfASecond) {
    struct Case {
        const char* button;
        const char* stored;
    };
    for (const Case& c :
         {Case{"MenuButton_07", "7"}, Case{"MenuButton_09", "9"}, Case{"MenuButton_10", "10"}}) {
        // A new world for each button keeps the ad entries and the active scene of one case out of
        // the next.
        MenusWorld fresh;
        fresh.screen<levelselectmanager>({"MenuButton_07", "MenuButton_09", "MenuButton_10"});
        fresh.world.step();
        fresh.click(c.button);
        // These effects come before the routine's wait, so they have to be visible straight after
        // the click.
        EXPECT_EQ(fresh.world.prefs().getString(prefs::currentLevel), c.stored) << c.button;
        EXPECT_EQ(fresh.world.find(c.button).localScale(), levelselectmanager::pressedScale) << c.button;
        EXPECT_TRUE(frontend::nowLoading::canFade) << c.button;
        EXPECT_TRUE(fresh.world.find("Menu").get<engine::AudioSource>()->isPlaying()) << c.button;

        // 0.45 s stops just short of the 0.5 s wait and the further 0.1 s below makes 0.55 s,
        // which pins the wait from both sides.
        fresh.world.stepSeconds(0.45f);
        EXPECT_TRUE(fresh.outside.entries.empty()) << c.button << ": the ads wait with the scene";
        EXPECT_EQ(fresh.engine().activeSceneName(), "") << c.button;
        fresh.world.stepSeconds(0.1f);
        EXPECT_EQ(fresh.outside.entries, (std::vector<std::string>{"banner destroy", "interstitial"}))
            << c.button;
        EXPECT_EQ(fresh.engine().activeSceneName(), "scene1") << c.button;
        EXPECT_EQ(fresh.world.prefs().getString(prefs::currentLevel), c.stored) << "the battle reads it";
    }
}

// All cases run in one world, which works because none of them may change anything; a case that
// did would also spoil the ones after it.
TEST_F(LevelSelectScreen, TapsThatStrikeNoLevelButtonDoNothing) {
    // A lock cover stands in front of level 7, as in the shipped scene.
    w.button("Level 7 cover slab", w.world.find("MenuButton_07").position() + engine::Vec3(0, 1, 0),
          {6.4f, 0.2f, 2.4f});
    // Another object in front of level 9 catches the ray first.
    w.button("MenuButton_09 label", w.world.find("MenuButton_09").position() + engine::Vec3(0, 1, 0),
          {6, 0.2f, 2});
    w.world.step();

    struct Case {
        const char* what;
        std::function<void()> tap;
    };
    // Each case brings its own input as a function; the lambdas refer to the fixture's world and
    // run before the test ends.
    const Case cases[] = {
        {"released over empty sand",
         [&] {
             w.world.tap({30, 30});
         }},
        {"on the cover of a locked level", [&] { w.click("MenuButton_07"); }},
        {"on an object of another name", [&] { w.click("MenuButton_09"); }},
        {"a finger put down on a level, not lifted",
         [&] {
             // The finger is never lifted, so a case added after this one would start with a touch
             // still down.
             w.input().touchDown(0, w.screenPointOf(w.world.find("MenuButton_10")));
             w.world.step();
         }},
    };
    for (const Case& c : cases) {
        c.tap();
        // 0.6 s is longer than the 0.5 s wait, so a routine started by mistake would have shown
        // its ads and loaded its scene by now.
        w.world.stepSeconds(0.6f);
        EXPECT_EQ(current(), "1") << c.what;
        EXPECT_EQ(scene(), "") << c.what;
        // The overlay flag is shared by the whole process, so this check also needs it to be false
        // when the test begins.
        EXPECT_FALSE(frontend::nowLoading::canFade) << c.what;
        EXPECT_FALSE(tapSound().isPlaying()) << c.what;
        EXPECT_TRUE(w.outside.entries.empty()) << c.what;
    }
    // A press would have left the scale at 4.8, 0.001, 2.2 instead.
    EXPECT_EQ(w.world.find("MenuButton_07").localScale(), engine::Vec3(6, 0.2f, 2)) << "not pressed";
}

TEST_F(LevelSelectScreen, TheOnlineButtonLeavesTheChosenLevelAloneAndLoadsTheOnlineMenu) {
    // Replaces the 1 from the reset on entry; with that still in place, a stray write of "1" by
    // the online button would go unseen.
    w.world.prefs().setString(prefs::currentLevel, "5");
    w.click("multiplayer");
    EXPECT_EQ(w.world.find("multiplayer").localScale(), levelselectmanager::pressedScale);
    EXPECT_TRUE(frontend::nowLoading::canFade);
    EXPECT_TRUE(tapSound().isPlaying());
    w.world.stepSeconds(0.45f);
    EXPECT_EQ(scene(), "");
    w.world.stepSeconds(0.1f);
    EXPECT_EQ(w.outside.entries, (std::vector<std::string>{"banner destroy", "interstitial"}));
    EXPECT_EQ(scene(), "Start Menu");
    EXPECT_EQ(current(), "5");
}

TEST_F(LevelSelectScreen, AMissingOnlineSceneIsLoggedAndTheLevelSelectGoesOn) {
    // Takes the scene file away so that the load at the end of the online routine fails.
    std::filesystem::remove(std::filesystem::path(w.assets.dir()) / "scenes" / "Start Menu.json");
    const auto logFile = std::filesystem::path(w.assets.dir()) / "game.log";
    ASSERT_TRUE(engine::Log::instance().openFile(logFile.string()));
    w.engine().loadSceneNow("levelselect");  // a named scene, as the game has
    // The screen is built again in the scene just loaded, and the fixture's pointer moves on to
    // the new one.
    screen = &w.screen<levelselectmanager>({"multiplayer", "MenuButton_10"});
    w.world.step();
    w.click("multiplayer");
    w.world.stepSeconds(0.6f);
    // Closed before it is read back, so that the file holds the complete text.
    engine::Log::instance().closeFile();
    std::stringstream log;
    log << std::ifstream(logFile).rdbuf();
    EXPECT_NE(log.str().find("scene 'Start Menu' could not be loaded"), std::string::npos) << log.str();
    EXPECT_EQ(scene(), "levelselect");

    w.click("MenuButton_10");  // the screen still answers
    w.world.stepSeconds(0.6f);
    EXPECT_EQ(scene(), "scene1");
    EXPECT_EQ(current(), "10");
}

TEST_F(LevelSelectScreen, TheBackKeyLeavesForTheMenuAfterHalfASecondWithoutAds) {
    w.holdBack(1);
    EXPECT_TRUE(frontend::nowLoading::canFade);
    EXPECT_TRUE(tapSound().isPlaying());
    // 0.4 s after the key the leave is still waiting; the next 0.1 s completes the half second and
    // the menu loads.
    w.world.stepSeconds(0.4f);
    EXPECT_EQ(scene(), "");
    w.world.stepSeconds(0.1f);
    EXPECT_EQ(scene(), "menu");
    // No ad entries appear because quitLevel goes through frontend::leaveFor and not through
    // leaveWithAds.
    EXPECT_TRUE(w.outside.entries.empty());
    EXPECT_EQ(current(), "1");
}

// If a time scale of 0 held up the 0.5 s wait, the 0.6 s stepped here would end without a scene
// change.
TEST(LevelSelect, ArrivingFromAPausedBattleTheWaitsRun) {
    MenusWorld paused;
    // Set before the screen is built, so that the screen meets the stopped time on arrival.
    paused.engine().setTimeScale(0);  // a battle left from its pause panel
    paused.screen<levelselectmanager>({"MenuButton_01"});
    paused.world.step();
    paused.click("MenuButton_01");
    paused.world.stepSeconds(0.6f);
    EXPECT_EQ(paused.engine().activeSceneName(), "scene1");
}
}  // namespace
}  // namespace game::progression
