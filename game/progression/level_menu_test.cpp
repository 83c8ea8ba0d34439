// The battle's pause and after-battle menu in a small battle scene: the back key pauses only a
// running battle, and each panel operation's scene, ad requests and time scale.
#include "game/progression/level_menu.hpp"

#include <gtest/gtest.h>

#include "game/common/pref_keys.hpp"
#include "game/progression/level_menu_test_world.hpp"

namespace game::progression {
namespace {
// A battle scene with its menu; "Fallen part" stands for what the battle made, which a load drops.
levelmenu& battleWithMenu(testing::MenusWorld& w, const std::string& scene) {
    w.engine().loadSceneNow(scene);
    w.objects().create("Fallen part");
    auto& menu = w.objects().create("Level menu").add<levelmenu>();
    w.world.step();
    return menu;
}

class BattleMenu : public ::testing::Test {
  protected:
    void SetUp() override {
        w.engine().loadSceneNow("scene1");
        auto& host = w.objects().create("Level menu");
        panel = w.objects().create("Pause panel", &host).ref();
        panel->setActive(false);
        menu = &host.add<levelmenu>();
        menu->pausemenu = panel;
        w.world.step();
    }
    void pressBack() { w.world.pressKey(engine::backKey); }
    float scale() { return w.engine().timeScale(); }

    testing::MenusWorld w;
    engine::ObjRef panel;
    levelmenu* menu = nullptr;
};

TEST_F(BattleMenu, TheBackKeyPausesARunningBattleOnceAndContinueResumesIt) {
    pressBack();
    EXPECT_EQ(scale(), 0);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(w.ads(), std::vector<std::string>{"full-screen ad"});

    pressBack();  // while paused
    w.world.stepSeconds(1);
    EXPECT_EQ(w.ads().size(), 1u);
    EXPECT_TRUE(panel->activeSelf());

    menu->gameContinue();
    EXPECT_EQ(scale(), 1);
    EXPECT_FALSE(panel->activeSelf());
    pressBack();  // a second pause asks again
    EXPECT_EQ(w.ads().size(), 2u);
    EXPECT_TRUE(panel->activeSelf());
}

TEST_F(BattleMenu, TheBackKeyDoesNothingWhileGameTimeStandsStill) {
    w.engine().setTimeScale(0);  // the start panel, an end panel or the settings menu
    pressBack();
    w.world.step(5);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(w.ads().empty());
    EXPECT_EQ(scale(), 0);
}

TEST_F(BattleMenu, HoldingTheBackKeyPausesOnceOnly) {
    w.input().pressKey(engine::backKey);
    w.world.step(10);
    w.input().releaseKey(engine::backKey);
    w.world.step();
    EXPECT_EQ(w.ads().size(), 1u);
}

// Each panel button's way out of the battle, from an ended battle (time scale 0).
TEST(BattleMenuOperations, EachLoadsItsSceneWithItsAdRequests) {
    struct Case {
        const char* operation;
        void (levelmenu::*run)();
        const char* scene;
        std::vector<std::string> ads;
    };
    const Case cases[] = {
        {"home", &levelmenu::home, "menu", {"banner load"}},
        {"replay", &levelmenu::replay, "scene1", {"full-screen ad"}},
        {"nextlevel", &levelmenu::nextlevel, "levelselect", {"banner load"}},
    };
    for (const Case& c : cases) {
        testing::MenusWorld w;
        w.world.prefs().setString(prefs::currentLevel, "4");
        auto& menuHere = battleWithMenu(w, "scene1");
        w.engine().setTimeScale(0);

        (menuHere.*c.run)();
        EXPECT_EQ(w.ads(), c.ads) << c.operation << ": asked at once";
        EXPECT_EQ(w.engine().timeScale(), 0) << c.operation << ": the next scene sets its own";
        w.world.step();
        EXPECT_EQ(w.scene(), c.scene) << c.operation;
        EXPECT_EQ(w.objects().find("Fallen part"), nullptr) << c.operation << ": a new scene";
        EXPECT_EQ(w.world.prefs().getString(prefs::currentLevel), "4") << c.operation;
        EXPECT_EQ(w.ads(), c.ads) << c.operation;
    }
}

TEST(BattleMenuOperations, ReplayGoesByTheBuildListAndABattleOutsideItReloadsByName) {
    for (const char* battle : {"scene1", "elsewhere"}) {  // listed in the build, and not
        testing::MenusWorld w;
        w.assets.write("scenes/elsewhere.json", R"({"objects": [{"name": "Battle"}]})");
        auto& menuHere = battleWithMenu(w, battle);
        menuHere.replay();
        w.world.step();
        EXPECT_EQ(w.scene(), battle);
        EXPECT_EQ(w.objects().find("Fallen part"), nullptr) << battle << " was loaded again";
        EXPECT_NE(w.objects().find("Battle"), nullptr) << battle;
    }
}
}  // namespace
}  // namespace game::progression
