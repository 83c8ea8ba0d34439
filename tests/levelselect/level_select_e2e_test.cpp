// The shipped level select and the battle's pause and end panels, headless, through taps: the
// way from the splash to a level, the lock covers a won level opens, and every way out of a battle.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/camera.hpp"
#include "engine/testing/temp_assets.hpp"
#include "engine/testing/test_world.hpp"
#include "engine/ui/layout_rect.hpp"
#include "game/battle/castle.hpp"
#include "game/battle/manager.hpp"
#include "game/common/ad_requests.hpp"
#include "game/common/tags.hpp"
#include "game/composition/composition.hpp"
#include "game/frontend/music_player.hpp"
#include "game/frontend/now_loading.hpp"

namespace {
namespace fs = std::filesystem;
using Journal = std::vector<std::string>;

// Writes each request down in the order it comes, so that a test can compare the whole sequence at
// once.
class JournalAds final : public game::AdRequests {
  public:
    explicit JournalAds(Journal& j) : journal_(j) {}
    void requestFullScreenAd() override { journal_.push_back("full-screen ad"); }
    void requestBannerLoad() override { journal_.push_back("banner load"); }
    void requestBannerDestroy() override { journal_.push_back("banner destroy"); }
    void requestInterstitialShow() override { journal_.push_back("interstitial"); }

  private:
    Journal& journal_;
};

// Pads to two digits: level 2 gives MenuButton_02, level 34 gives MenuButton_34. The menu scenes
// use the same names for their own buttons, so a name means a level only while the level select is
// loaded.
std::string levelButton(int level) {
    return fmt::format("MenuButton_{:02d}", level);
}

// The shipped content; without `onlineMenu`, a copy that lacks the online mode's entry scene.
std::string content(const engine::testing::TempAssets& copy, bool onlineMenu) {
    // The shipped directory is used in place here, and the temporary one stays untouched. Only the
    // other case pays for a full copy, since the scene must not be removed from the shipped
    // content itself.
    if (onlineMenu) return SANDKEEP_ASSETS;
    fs::copy(SANDKEEP_ASSETS, copy.dir(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::remove(fs::path(copy.dir()) / "scenes" / "Start Menu.json");
    return copy.dir();
}

// Drives one headless run of the game: start loads a scene, the tap helpers turn object names into
// screen points, and waitFor steps the world until the scene changes. What the game asks of the
// ads ends up in `journal`, and progress is read from the world's preferences.
class Game {
  public:
    explicit Game(bool onlineMenu = true)
        : world(sandkeep::registerGameTypes, {.assetsDir = content(assets, onlineMenu)}) {
        // These flags are static and outlive a world. A tap on a level sets canFade, for one, so
        // without the reset an earlier run in the same process would leak into this one.
        game::frontend::nowLoading::canFade = false;
        game::frontend::musicPlayerAlwaysAlive::initFirstInstance = false;
        sandkeep::installServices(world.engine(), false);
        // Comes last, so that nothing installServices sets up can take the journal's place.
        game::AdRequests::install(std::make_unique<JournalAds>(journal));
    }
    // The installed object refers to `journal`, so it is taken out here, before the members are
    // destroyed.
    ~Game() { game::AdRequests::install(nullptr); }

    void start(const std::string& scene) {
        world.engine().loadSceneNow(scene);
        world.step();
    }
    std::string scene() { return world.engine().activeSceneName(); }
    std::string currentLevel() { return world.prefs().getString("CurrentLevel"); }
    bool shown(const std::string& name) {
        // An object that does not exist counts as not shown, so a false result does not prove that
        // the name is in the scene.
        const engine::SceneObject* o = world.objects().findIncludingInactive(name);
        return o && o->activeInHierarchy();
    }

    // A tap on a 3D button of a menu scene, where the main camera sees its centre.
    void tapObject(const std::string& name) {
        const engine::Vec3 p =
            engine::Camera::main(world.engine())->worldToScreenPoint(world.find(name).position());
        world.tap({p.x, p.y});
    }
    // A tap on an interface button of the battle.
    void tapWidget(const std::string& name) {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(shown(name)) << name << " in " << scene();
        world.tap(world.find(name).get<engine::ui::LayoutRect>()->screenRect().center());
    }
    bool waitFor(const std::string& next, float seconds) {
        return world.stepUntil([&] { return scene() == next; }, seconds);
    }

    // Level `level` from the level select, started past its start panel.
    void startBattle(int level) {
        start("levelselect");
        // The level must be open already. Level 1 is open from the start, while level 3 needs
        // SavedLevel2 set first.
        tapObject(levelButton(level));
        ASSERT_TRUE(waitFor("scene1", 0.6f)) << "level " << level << " is open";
        world.step();
        tapWidget("Start button");
        world.stepSeconds(1);
        // Drops the requests made on the way in, so that tests see only those of the battle
        // itself.
        journal.clear();
    }
    void winBattle() {
        // Skips the fighting: every object with the enemy castle's tag loses its lives, and the
        // steps after that let the battle notice its end.
        for (engine::SceneObject* part : world.objects().findAllWithTag(game::tags::enemyCastle))
            part->get<game::battle::Castle>()->lives = 0;
        world.step(2);
    }

    // The order matters: `assets` must exist when the initializer of `world` passes it to content,
    // and `journal`, built first, outlives both.
    Journal journal;
    engine::testing::TempAssets assets;
    engine::testing::TestWorld world;
};

TEST(LevelSelectWalk, FromTheSplashToLevelOneThroughTaps) {
    Game g;
    g.start(g.world.engine().buildList().front());
    ASSERT_TRUE(g.waitFor("menu", 3.2f));
    g.tapObject("MenuButton_01");
    ASSERT_TRUE(g.waitFor("onoffselect", 2.6f));
    g.tapObject("MenuButton_02");
    ASSERT_TRUE(g.waitFor("levelselect", 2.6f));
    g.world.step();
    EXPECT_EQ(g.currentLevel(), "1");

    // Clears what the walk through the menus asked for, so that the comparison below holds only
    // the requests caused by choosing the level.
    g.journal.clear();
    g.tapObject("MenuButton_01");
    EXPECT_TRUE(game::frontend::nowLoading::canFade);
    // Together with the wait below, this pins the change of scene to between about 0.4 and 0.6 s
    // after the tap.
    g.world.stepSeconds(0.4f);
    EXPECT_EQ(g.scene(), "levelselect");
    ASSERT_TRUE(g.waitFor("scene1", 0.2f));
    EXPECT_EQ(g.currentLevel(), "1");
    EXPECT_EQ(g.journal, (Journal{"banner destroy", "interstitial"}));
    g.world.step();
    EXPECT_NE(g.world.objects().findOfType<game::battle::Manager>(), nullptr);
    EXPECT_TRUE(g.shown("Start panel"));
}

TEST(LevelSelectWalk, AWonLevelOneOpensLevelTwoAtTheNextVisit) {
    Game g;
    g.start("levelselect");
    EXPECT_TRUE(g.shown("Level 2 cover"));
    g.tapObject("MenuButton_02");  // the cover catches the tap
    // As long as startBattle gives an open level to load, so a scene that has not changed by now
    // was not going to.
    g.world.stepSeconds(0.6f);
    EXPECT_EQ(g.scene(), "levelselect");
    EXPECT_EQ(g.currentLevel(), "1");

    g.startBattle(1);
    g.winBattle();
    ASSERT_TRUE(g.shown("Victory panel"));
    EXPECT_EQ(g.world.prefs().getInt("SavedLevel1"), 1);
    g.tapWidget("Next button");
    g.world.step();
    ASSERT_EQ(g.scene(), "levelselect") << "the level select, not the next level at once";
    // Gives the newly loaded level select a frame of its own before its covers are checked.
    g.world.step();
    EXPECT_FALSE(g.shown("Level 2 cover"));
    EXPECT_TRUE(g.shown("Level 3 cover"));

    g.tapObject("MenuButton_02");
    ASSERT_TRUE(g.waitFor("scene1", 0.6f));
    EXPECT_EQ(g.currentLevel(), "2");
}

// Every tablet of the shipped wall is hit by its own tap, and a cover blocks exactly its level.
TEST(LevelSelectWalk, EachTabletChoosesItsLevelWhenOpen) {
    // One pass with no level won and one with all 34 won; each has its own Game, so no progress
    // carries over.
    for (const bool allWon : {false, true}) {
        Game g;
        if (allWon)
            for (int level = 1; level <= 34; ++level)
                g.world.prefs().setInt("SavedLevel" + std::to_string(level), 1);
        for (int level = 1; level <= 34; ++level) {
            // The wall is loaded afresh for each tablet. The level is read right after the tap,
            // without waiting for the battle, so the next pass replaces the scene before it can
            // change.
            g.start("levelselect");
            g.world.step();
            const std::string button = levelButton(level);
            g.tapObject(button);
            // With nothing won, level 1 and levels 26 to 34 are open and 2 to 25 are covered: a
            // tap on 12 leaves the current level at 1, a tap on 26 makes it 26.
            const bool open = allWon || level == 1 || level > 25;
            EXPECT_EQ(g.currentLevel(), open ? std::to_string(level) : "1")
                << button << (allWon ? " all won" : " fresh");
        }
    }
}

TEST(LevelSelectWalk, TheOnlineTabletLoadsTheOnlineMenuOrLogsThatItIsMissing) {
    for (const bool installed : {true, false}) {
        Game g(installed);
        g.start("levelselect");
        // Set after the scene has started, since arriving there can leave the level at 1. A 6 that
        // survives the tap shows that the online tablet does not choose a level.
        g.world.prefs().setString("CurrentLevel", "6");
        g.tapObject("multiplayer");
        g.world.stepSeconds(0.6f);
        EXPECT_EQ(g.scene(), installed ? "Start Menu" : "levelselect");
        // The requests are the same in both cases, so a missing scene does not hold them back.
        EXPECT_EQ(g.journal, (Journal{"banner destroy", "interstitial"}));
        EXPECT_EQ(g.currentLevel(), "6");
        if (!installed) {  // the game goes on: the back key still leads to the menu
            g.world.pressKey(engine::backKey);
            EXPECT_TRUE(g.waitFor("menu", 0.6f));
        }
    }
}

TEST(BattleMenus, TheBackKeyPausesTheRunningBattleAndContinueResumesIt) {
    Game g;
    g.startBattle(1);
    EXPECT_FALSE(g.shown("Pause panel"));
    g.world.pressKey(engine::backKey);
    EXPECT_TRUE(g.shown("Pause panel"));
    EXPECT_EQ(g.world.engine().timeScale(), 0);
    EXPECT_EQ(g.journal, Journal{"full-screen ad"});
    // A second press while paused must not ask for another ad, so the journal still has its one
    // entry.
    g.world.pressKey(engine::backKey);
    EXPECT_EQ(g.journal.size(), 1u);

    g.tapWidget("Pause continue button");
    EXPECT_FALSE(g.shown("Pause panel"));
    EXPECT_EQ(g.world.engine().timeScale(), 1);
    g.winBattle();
    ASSERT_TRUE(g.shown("Victory panel"));
    // Leaves the journal empty, so that whatever it holds below came from the key press after the
    // victory.
    g.journal.clear();
    g.world.pressKey(engine::backKey);
    EXPECT_FALSE(g.shown("Pause panel")) << "no pause over an ended battle";
    EXPECT_TRUE(g.journal.empty());
}

// Every button of the pause and end panels, from a battle of level 3.
TEST(BattleMenus, EveryPanelButtonLeavesForItsScene) {
    struct Row {
        const char* panel;  // how the battle got there
        const char* button;
        const char* scene;
        Journal requests;  // after the panel's own
    };
    // In each row, a button that leads back into the battle asks for a full-screen ad, and one
    // that leads to a menu scene asks for the banner again.
    const Row rows[] = {
        {"Pause panel", "Pause replay button", "scene1", {"full-screen ad"}},
        {"Pause panel", "Pause levels button", "levelselect", {"banner load"}},
        {"Pause panel", "Pause home button", "menu", {"banner load"}},
        {"Game over panel", "Restart button", "scene1", {"full-screen ad"}},
        {"Game over panel", "Level select button", "levelselect", {"banner load"}},
        {"Game over panel", "Game over home button", "menu", {"banner load"}},
        {"Victory panel", "Next button", "levelselect", {"banner load"}},
        {"Victory panel", "Victory replay button", "scene1", {"full-screen ad"}},
        {"Victory panel", "Victory home button", "menu", {"banner load"}},
    };
    for (const Row& r : rows) {
        Game g;
        // Level 3 is covered until level 2 is won, and startBattle needs it open.
        g.world.prefs().setInt("SavedLevel2", 1);
        g.startBattle(3);
        const std::string panel = r.panel;
        // Each panel is reached the way a player reaches it: the back key pauses, surrendering
        // loses, and an emptied enemy castle wins.
        if (panel == "Pause panel")
            g.world.pressKey(engine::backKey);
        else if (panel == "Game over panel")
            g.tapWidget("Surrender button");
        else
            g.winBattle();
        g.world.step();
        ASSERT_TRUE(g.shown(panel)) << r.button;
        // Opening a panel can make a request too, as pausing does with its full-screen ad; only
        // those of the button should remain.
        g.journal.clear();

        g.tapWidget(r.button);
        g.world.step();
        EXPECT_EQ(g.scene(), r.scene) << r.button;
        EXPECT_EQ(g.journal, r.requests) << r.button;
        if (std::string(r.scene) == "scene1") {
            EXPECT_TRUE(g.shown("Start panel")) << r.button << ": the battle starts over";
            EXPECT_EQ(g.currentLevel(), "3") << r.button << ": the same level";
            // The restarted battle stands still behind its start panel until the Start button is
            // tapped.
            EXPECT_EQ(g.world.engine().timeScale(), 0) << r.button;
        } else {
            // Pausing sets the time scale to 0, and it belongs to the engine, not to the scene.
            // Leaving must put it back to 1, or the next menu would stand still.
            EXPECT_EQ(g.world.engine().timeScale(), 1) << r.button << ": the menus run again";
        }
    }
}
}  // namespace
