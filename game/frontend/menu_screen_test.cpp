/*
 * Drives the main menu, mode select and quit screens through simulated input and whole frames,
 * then checks what a player would notice: button scale, tap sound, scene name and journal of
 * outside calls. Each test builds a FrontEndWorld with just the buttons it names, steps once so
 * the screen is set up, and then clicks. Waits are checked by stepping to just before and just
 * after the expected moment.
 */
#include <gtest/gtest.h>

#include "game/common/pref_keys.hpp"
#include "game/frontend/main_menu.hpp"
#include "game/frontend/mode_select.hpp"
#include "game/frontend/quit_menu.hpp"
#include "game/frontend/test_support.hpp"

namespace game::frontend {
namespace {
using testing::FrontEndWorld;

// Dereferences the lookup directly, so the world must already hold a "Menu" object with an audio
// source.
engine::AudioSource& tapSound(FrontEndWorld& w) {
    return *w.world.find("Menu").get<engine::AudioSource>();
}

// Time scale, volume and sound flag start at 0, the opposite of the expected 1, so a screen that
// skipped its setup would fail.
TEST(MenuScreen, EveryScreenRestoresTimeVolumeAndTheSoundFlagAtCreation) {
    struct Case {
        const char* screen;
        std::function<void(FrontEndWorld&)> build;
    };
    const Case cases[] = {
        {"menuManager", [](FrontEndWorld& w) { w.screen<menuManager>({}); }},
        {"ONOFFSELECT", [](FrontEndWorld& w) { w.screen<ONOFFSELECT>({}); }},
        {"quitmenu", [](FrontEndWorld& w) { w.screen<quitmenu>({}); }},
    };
    for (const Case& c : cases) {
        FrontEndWorld w;
        w.engine().setTimeScale(0);  // as a paused battle leaves it
        w.audio().setMasterVolume(0);  // muted in the settings menu
        w.world.prefs().setInt(prefs::soundEnabled, 0);
        c.build(w);
        // One frame is enough for both onCreate and onFirstActive; the latter sets the sleep
        // timeout checked below.
        w.world.step();
        EXPECT_EQ(w.engine().time().scale, 1) << c.screen;
        EXPECT_EQ(w.audio().masterVolume(), 1) << c.screen;
        EXPECT_EQ(w.world.prefs().getInt(prefs::soundEnabled), 1) << c.screen;
        EXPECT_EQ(engine::renderSystem(w.engine()).screen().sleepTimeout(), engine::SleepTimeout::never) << c.screen;
    }
}

TEST(MenuScreen, ArrivingFromAPausedBattleLetsTheScreensWaitsRun) {
    FrontEndWorld w;
    // With the scale left at 0 the routine's 2.5 s wait would not advance; the screen's onCreate
    // puts it back to 1 before the click.
    w.engine().setTimeScale(0);
    w.screen<menuManager>({"MenuButton_01"});
    w.world.step();
    w.click("MenuButton_01");
    // The wait in loadLevel is 2.5 s, so 2.6 s passes it by a tenth.
    w.world.stepSeconds(2.6f);
    EXPECT_EQ(w.engine().activeSceneName(), "onoffselect");
}

// How a tap reaches the play button; only a finished tap counts.
TEST(MenuScreen, ATapIsALiftedFingerOrAReleasedMouseButtonOverAButton) {
    struct Case {
        const char* input;
        std::function<void(FrontEndWorld&, engine::Vec2 button, engine::Vec2 empty)> give;
        bool acts;
    };
    const Case cases[] = {
        {"mouse pressed and released on the button", [](FrontEndWorld& w, auto b, auto) { w.world.tap(b); }, true},
        {"finger lifted on the button", [](FrontEndWorld& w, auto b, auto) { w.world.touchTap(b); }, true},
        {"finger put down only",
         [](FrontEndWorld& w, auto b, auto) {
             // A finger that has just gone down has not reached the ended phase, and no mouse
             // button is released either, so tapPoint returns nothing.
             w.input().touchDown(0, b);
             w.world.step();
         },
         false},
        {"mouse pressed only",
         [](FrontEndWorld& w, auto b, auto) {
             w.input().setPointer(b);
             w.input().pressMouse(0);
             w.world.step();
         },
         false},
        {"released over empty sand", [](FrontEndWorld& w, auto, auto e) { w.world.tap(e); }, false},
        {"pressed on the button, released off it",
         [](FrontEndWorld& w, auto b, auto e) {
             w.input().setPointer(b);
             w.input().pressMouse(0);
             w.world.step();
             // The pointer moves before the release. tapPoint reads the position in the frame of
             // the release, so the ray misses the button although the press began on it.
             w.input().setPointer(e);
             w.input().releaseMouse(0);
             w.world.step();
         },
         false},
    };
    for (const Case& c : cases) {
        FrontEndWorld w;
        auto& menu = w.screen<menuManager>({"MenuButton_01"});
        w.world.step();
        const engine::Vec2 button = w.screenPointOf(w.world.find("MenuButton_01"));
        // The point {20, 20} serves as the empty spot, away from the button.
        c.give(w, button, {20, 20});
        const engine::Vec3 scale = w.world.find("MenuButton_01").localScale();
        // Comparing the equality with c.acts checks both directions: an acting input must give the
        // pressed scale, and the others must not.
        EXPECT_EQ(scale == engine::Vec3(6.8f, 0.001f, 2.2f), c.acts) << c.input;
        // In the inputs that do not act, objectTapped must not point at the button either, which
        // shows that the ray never struck it.
        EXPECT_EQ(menu.objectTapped.get() == &w.world.find("MenuButton_01"), c.acts) << c.input;
        if (c.acts) {
            EXPECT_EQ(menu.hitInfo.object.get(), &w.world.find("MenuButton_01"));
        }
        // Long enough for a load to have happened, so the cases that do not act are proved to have
        // started no delayed routine.
        w.world.stepSeconds(2.6f);
        EXPECT_EQ(w.engine().activeSceneName() == "onoffselect", c.acts) << c.input;
    }
}

// The tap does strike the object, but its name matches no branch in menuManager::inputManager.
// Scale, sound, journal, overlay flag and scene must therefore all stay as they were.
TEST(MainMenu, AnObjectNamedMenuButton04IsNotAButton) {
    FrontEndWorld w;
    w.screen<menuManager>({"MenuButton_04"});
    w.world.step();
    w.click("MenuButton_04");
    // Longer than the 2.5 s of the slowest main menu routine, so a late effect would show.
    w.world.stepSeconds(3);
    EXPECT_EQ(w.world.find("MenuButton_04").localScale(), engine::Vec3(6, 0.2f, 2));
    EXPECT_FALSE(tapSound(w).isPlaying());
    EXPECT_TRUE(w.outside.entries.empty());
    EXPECT_FALSE(nowLoading::canFade);
    EXPECT_EQ(w.engine().activeSceneName(), "");
}

// The buttons that leave the game for a moment, on the main menu and the quit screen.
TEST(MenuScreen, LinkAndShareButtons) {
    struct Case {
        const char* screen;
        const char* button;
        std::string leaves;         // the journal entry
        float after;                // seconds after the tap
        bool sound;
        engine::Vec3 endScale;      // the button's scale once it has left
    };
    const engine::Vec3 untouched{6, 0.2f, 2};
    // The journal writes a share as subject, bar, body. Neither is set here, so the default
    // subject and the store page are expected.
    const std::string share = "share Subject text | " + links::storePage();
    const Case cases[] = {
        {"menu", "MenuButton_02", "open " + links::storePage(), 0.5f, true, untouched},
        {"menu", "MenuButton_03", "open " + links::developerPageByName(), 0.5f, true, untouched},
        {"menu", "MenuButton_05", "open " + links::privacyPage(), 0.5f, true, untouched},
        {"menu", "MenuButton_06", share, 0, false, untouched},
        {"quit", "MenuButton_03", "open " + links::storePage(), 0.5f, true, {6, 0.001f, 1.5f}},
        {"quit", "MenuButton_04", "open " + links::developerPageByNumber(), 0.5f, true, {12, 0.001f, 8}},
        {"quit", "MenuButton_05", share, 0.5f, true, {6, 0.001f, 1.5f}},
    };
    // Both screens get the same five buttons, so a name that means different things on each, such
    // as MenuButton_03, is told apart by the screen alone.
    const std::initializer_list<std::string> buttons = {"MenuButton_02", "MenuButton_03", "MenuButton_04",
                                                        "MenuButton_05", "MenuButton_06"};
    for (const Case& c : cases) {
        FrontEndWorld w;
        if (std::string(c.screen) == "menu") w.screen<menuManager>(buttons);
        else w.screen<quitmenu>(buttons);
        w.world.step();
        w.click(c.button);
        EXPECT_EQ(tapSound(w).isPlaying(), c.sound) << c.screen << " " << c.button;
        if (c.after > 0) {
            // For a wait of 0.5 s this stops at 0.4 s, where nothing may have left yet; the next
            // step reaches 0.6 s. A case with 0 skips both, as the click itself must be enough.
            w.world.stepSeconds(c.after - 0.1f);
            EXPECT_TRUE(w.outside.entries.empty()) << c.screen << " " << c.button << " waits " << c.after << " s";
            w.world.stepSeconds(0.2f);
        }
        // Compares the whole journal, so a second entry would fail as well as a wrong one.
        EXPECT_EQ(w.outside.entries, std::vector<std::string>{c.leaves}) << c.screen << " " << c.button;
        EXPECT_EQ(w.world.find(c.button).localScale(), c.endScale) << c.screen << " " << c.button;
        EXPECT_EQ(w.engine().activeSceneName(), "") << "no scene change";
    }
}

// One field feeds two buttons: body is the address opened by MenuButton_03 and the text shared by
// MenuButton_05, so changing it must change both.
TEST(QuitScreen, ASceneSetBodyIsSharedAndRatedAsTheAddress) {
    for (const char* button : {"MenuButton_03", "MenuButton_05"}) {
        FrontEndWorld w;
        auto& quit = w.screen<quitmenu>({"MenuButton_03", "MenuButton_05"});
        // Both fields are set before the first frame, as values from a scene would be.
        quit.body = "https://games.example/sandkeep";
        quit.subject = "Try this";
        w.world.step();
        w.click(button);
        w.world.stepSeconds(0.6f);
        const std::string expected = std::string(button) == "MenuButton_03"
                                         ? "open https://games.example/sandkeep"
                                         : "share Try this | https://games.example/sandkeep";
        EXPECT_EQ(w.outside.entries, std::vector<std::string>{expected}) << button;
    }
}

TEST(QuitScreen, EndButtonQuitsAtOnceWithoutSoundAndTheBackKeyDoesNothing) {
    FrontEndWorld w;
    w.screen<quitmenu>({"MenuButton_01"});
    w.world.step();
    // The main menu would leave for another scene after this; here a further second must bring no
    // scene change, no sound and no quit.
    w.holdBack(10);
    w.world.stepSeconds(1);
    EXPECT_EQ(w.engine().activeSceneName(), "");
    EXPECT_FALSE(tapSound(w).isPlaying());
    EXPECT_FALSE(w.engine().quitRequested());
    w.click("MenuButton_01");
    // Checked straight after the click, without stepping further: quitting has no wait.
    EXPECT_TRUE(w.engine().quitRequested());
    EXPECT_FALSE(tapSound(w).isPlaying());
}

TEST(QuitScreen, BackToMenuPressesTheButtonButLeavesTheOverlayAlone) {
    FrontEndWorld w;
    w.screen<quitmenu>({"MenuButton_02"});
    w.world.step();
    w.click("MenuButton_02");
    EXPECT_EQ(w.world.find("MenuButton_02").localScale(), engine::Vec3(6.4f, 0.001f, 1.8f));
    // Unlike loadLevel on the other two screens, this way out does not raise canFade, so no
    // overlay fades in.
    EXPECT_FALSE(nowLoading::canFade);
    EXPECT_TRUE(tapSound(w).isPlaying());
    // The two steps bracket the half-second wait: at 0.4 s the scene is unchanged, at 0.6 s the
    // menu is loaded.
    w.world.stepSeconds(0.4f);
    EXPECT_EQ(w.engine().activeSceneName(), "");
    w.world.stepSeconds(0.2f);
    EXPECT_EQ(w.engine().activeSceneName(), "menu");
}

TEST(MainMenu, HoldingTheBackKeyStartsTheSoundOnceAndLoadsTheQuitScreen) {
    FrontEndWorld w;
    w.screen<menuManager>({}).menuTapSfx.name = "music";  // long enough to hear a restart
    w.world.step();
    w.input().pressKey(engine::backKey);
    w.world.step();
    // Taken after the first held frame, the one in which the sound starts, so the time elapsed
    // from here should equal the position in the clip.
    const double started = w.engine().time().unscaledTime;
    w.world.step(9);  // ten frames held: ten routines, one sound
    w.input().releaseKey(engine::backKey);
    const double heard = tapSound(w).time();
    // After nine more frames the clip should stand near 9/60 = 0.15 s. A restart in the last frame
    // would leave it near 0, far outside the tolerance of 0.02.
    EXPECT_NEAR(heard, w.engine().time().unscaledTime - started, 0.02) << "the sound was not restarted";
    EXPECT_TRUE(nowLoading::canFade);
    // Together with the nine frames this makes about 0.15 + 0.33 = 0.48 s since the first routine
    // began, just short of its 0.5 s. The following 0.1 s carries it over.
    w.world.stepSeconds(0.5f - 10 / 60.0f);  // the first routine's wait is not over yet
    EXPECT_EQ(w.engine().activeSceneName(), "");
    w.world.stepSeconds(0.1f);
    EXPECT_EQ(w.engine().activeSceneName(), "quit");
}

// The tap would load at 2.5 s, while the back key pressed at 1 s loads at about 1.5 s and wins
// although it came later.
TEST(MainMenu, WhicheverRoutineEndsItsWaitFirstChangesTheScene) {
    FrontEndWorld w;
    w.screen<menuManager>({"MenuButton_01"});
    w.world.step();
    w.click("MenuButton_01");  // 2.5 s to the mode select
    w.world.stepSeconds(1);
    w.holdBack(1);  // 0.5 s to the quit screen
    w.world.stepSeconds(0.5f);
    EXPECT_EQ(w.engine().activeSceneName(), "quit");
    // This runs to about 3.5 s, past the 2.5 s at which the play button's routine would have
    // loaded the mode select.
    w.world.stepSeconds(2);
    EXPECT_EQ(w.engine().activeSceneName(), "quit") << "the menu's routines went with its scene";
}

// playSfx sets the new clip even when the source is busy, but the playing position carries on.
TEST(MenuScreen, ATapWhileTheSoundPlaysChangesTheClipWithoutRestartingIt) {
    FrontEndWorld w;
    auto& menu = w.screen<menuManager>({});
    w.world.step();
    menu.playSfx({"music"});
    w.world.stepSeconds(0.5f);
    menu.playSfx({"click"});
    w.world.step();
    EXPECT_EQ(tapSound(w).clip.name, "click");
    // Half a second has been played by now, so a restart would show a time near 0; 0.45 leaves
    // room for frame rounding.
    EXPECT_GT(tapSound(w).time(), 0.45) << "still the first sound, not restarted";
}

// Two waits run one after the other: 0.5 s before the ad, then the 2.5 s of loadLevel, which puts
// the scene change at 3 s.
TEST(ModeSelect, OnlineAsksForAnAdAndDropsTheBannerHalfASecondLaterThenLoadsTheOnlineMenu) {
    FrontEndWorld w;
    w.screen<ONOFFSELECT>({"MenuButton_01"});
    w.world.step();
    w.click("MenuButton_01");
    EXPECT_TRUE(tapSound(w).isPlaying());
    EXPECT_EQ(w.world.find("MenuButton_01").localScale(), engine::Vec3(6, 0.2f, 2)) << "pressed only after the ad";
    w.world.stepSeconds(0.4f);
    EXPECT_TRUE(w.outside.entries.empty());
    w.world.stepSeconds(0.2f);
    // The order matters in this comparison: the ad request comes first, then the banner is
    // dropped.
    EXPECT_EQ(w.outside.entries, (std::vector<std::string>{"full-screen ad", "banner destroy"}));
    EXPECT_EQ(w.world.find("MenuButton_01").localScale(), engine::Vec3(6.8f, 0.001f, 2.2f));
    EXPECT_TRUE(nowLoading::canFade);
    // The steps add up to 0.4 + 0.2 + 2.3 = 2.9 s, still before the load at 3 s; the next 0.2 s
    // passes it.
    w.world.stepSeconds(2.3f);
    EXPECT_EQ(w.engine().activeSceneName(), "");
    w.world.stepSeconds(0.2f);
    EXPECT_EQ(w.engine().activeSceneName(), "Start Menu");
    EXPECT_EQ(w.outside.entries.size(), 2u) << "one ad only";
}
}  // namespace
}  // namespace game::frontend
