// The settings menu in the shipped battle scene, used the way a player does: the gear opens it,
// the tabs switch panels, the close button lets the battle run on; the battle's overlays hide
// while it is shown.
#include <gtest/gtest.h>

#include <cctype>

#include "engine/render/render_system.hpp"
#include "engine/testing/test_world.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/layout_rect.hpp"
#include "game/battle/touch_layout.hpp"
#include "game/camera/cam_controller.hpp"
#include "game/common/pref_keys.hpp"
#include "game/composition/composition.hpp"
#include "game/frontend/settings.hpp"

namespace game::frontend {
namespace {
// Plays the shipped scene in a test world. A test calls load() first, then startBattle() if it
// needs the battle's buttons, and from there works mostly through taps and reads the results from
// the objects, the preferences and the engine.
class ShippedMenu : public ::testing::Test {
  protected:
    // The world member is built before this body runs, so its engine is ready to take the
    // services, and they are in place before any scene loads.
    ShippedMenu() { sandkeep::installServices(world.engine(), false); }
    // The camera speed is a class-wide value that outlives the world, so it is put back to 0 to
    // keep one test's speed out of the next.
    ~ShippedMenu() override { camera::CamController::movespeed = 0; }

    // Stores the level before the scene loads, then runs one step; the tests that follow read what
    // the menu's start-up has stored and applied by then.
    void load() {
        world.prefs().setString(prefs::currentLevel, "1");
        world.engine().loadSceneNow("scene1");
        world.step();
    }
    // The name must belong to an object that world.find() returns and that has a LayoutRect, as
    // neither is checked here. Objects that may be hidden are looked up with
    // findIncludingInactive() instead.
    engine::ui::LayoutRect& rectOf(const char* name) {
        return *world.find(name).get<engine::ui::LayoutRect>();
    }
    engine::Vec2 centreOf(const char* name) { return rectOf(name).screenRect().center(); }
    // Taps the screen position of the control rather than calling its operation, so the scene's
    // layout and bindings are tested along with the menu's code.
    void tap(const char* name) { world.tap(centreOf(name)); }
    void startBattle() {
        tap("Start button");
        world.stepSeconds(1.5f);  // the start panel fades out, the game panel shows
    }
    // Looks the menu up anew on each call, so it needs a loaded scene.
    Settings& menu() { return *world.engine().objects().findOfType<Settings>(); }

    engine::testing::TestWorld world{sandkeep::registerGameTypes,
                                     {.assetsDir = SANDKEEP_SOURCE_DIR "/assets"}};
};

TEST_F(ShippedMenu, AFreshStoreTakesTheSlidersFirstValuesAndTheMenuStartsHidden) {
    load();
    // Nothing was stored beforehand except the level, so these numbers come from the sliders in
    // the scene: 20 is written to the store and also reaches the camera.
    EXPECT_EQ(world.prefs().getFloat(prefs::camMoveSpeed), 20);
    EXPECT_EQ(camera::CamController::movespeed, 20);
    EXPECT_EQ(world.prefs().getFloat(prefs::volume), 1);
    EXPECT_EQ(world.prefs().getInt(prefs::shadowDistance), 120);
    ASSERT_TRUE(Settings::settingsMenu);
    EXPECT_FALSE(SettingsMenu::shown());
    EXPECT_TRUE(menu().generalPanel);
    EXPECT_TRUE(menu().musicPanel && menu().lightingPanel && menu().cameraPanel);
    // Every control is bound, and the quality list is the engine's own presets.
    Settings& s = menu();
    for (const auto* d : {&s.qualityDropdown, &s.antiAliasingDropdown, &s.VsyncDropdown,
                          &s.textureQualityDropdown, &s.blendWeightsDropdown, &s.anisotropicFilteringDropdown,
                          &s.shadowCascadesDropdown, &s.shadowProjectionDropdown})
        EXPECT_TRUE(*d);
    for (const auto* sl :
         {&s.brightnessSlider, &s.volumeSlider, &s.shadowDistanceSlider, &s.camMoveSpeedSlider,
          &s.camZoomSpeedSlider, &s.camMouseSensitivitySlider, &s.camClampAngleSlider})
        EXPECT_TRUE(*sl);
    // Compared with the engine's own list, so a preset added or renamed there must be matched by
    // the dropdown.
    EXPECT_EQ(s.qualityDropdown->options, engine::renderSystem(world.engine()).quality().presetNames());
    // The option counts must equal the mapping tables' lengths, for example four for 0, 2, 4 and 8
    // samples. An extra option would store an index that maps to nothing.
    EXPECT_EQ(s.antiAliasingDropdown->options.size(), 4u);
    EXPECT_EQ(s.blendWeightsDropdown->options.size(), 3u);
    EXPECT_EQ(s.anisotropicFilteringDropdown->options.size(), 3u);
    EXPECT_EQ(s.shadowCascadesDropdown->options.size(), 3u);
    EXPECT_EQ(s.shadowProjectionDropdown->options.size(), 2u);
}

TEST_F(ShippedMenu, TheGearStopsTheBattleAndHidesTheMinimapUntilTheMenuIsClosed) {
    load();
    startBattle();
    ASSERT_EQ(world.engine().timeScale(), 1);
    engine::SceneObject& minimap = *world.objects().findIncludingInactive("Minimap view");
    // The button toggles, so it is tapped only when the minimap is hidden; tapping it regardless
    // could hide the very thing the test needs to see.
    if (!minimap.activeSelf()) tap("Show/hide minimap");
    ASSERT_TRUE(minimap.activeSelf());

    tap("Settings button");
    EXPECT_TRUE(SettingsMenu::shown());
    EXPECT_EQ(world.engine().timeScale(), 0);
    // The menu and the time scale change with the tap itself, but the minimap is checked only
    // after another step has run. The same holds after closing.
    world.step();
    EXPECT_FALSE(minimap.activeSelf());

    tap("Camera tab");
    EXPECT_TRUE(menu().cameraPanel->activeSelf());
    EXPECT_FALSE(menu().generalPanel->activeSelf());
    tap("Lighting tab");
    EXPECT_TRUE(menu().lightingPanel->activeSelf());
    // The mute button sits on the music panel, so that tab has to be opened before the button can
    // be tapped.
    tap("Music tab");
    tap("Mute button");
    EXPECT_EQ(world.prefs().getFloat(prefs::volume), 0.0f);
    tap("General tab");
    EXPECT_TRUE(menu().generalPanel->activeSelf());

    tap("Close button");
    EXPECT_FALSE(SettingsMenu::shown());
    EXPECT_EQ(world.engine().timeScale(), 1);
    world.step();
    EXPECT_TRUE(minimap.activeSelf());
}

TEST_F(ShippedMenu, TheTabOfThePanelOnShowIsLit) {
    load();
    startBattle();
    tap("Settings button");
    // Reads the tab's colour as it is now, so each call after a tap sees the latest mark.
    const auto face = [&](const char* tab) { return world.find(tab).get<engine::ui::Image>()->color; };
    for (const char* shown : SettingsTabs::names) {
        tap(shown);
        // Compares two yes-or-no answers for each pair of tabs, sixteen in all. It fails both when
        // the open tab is unlit and when another one stays lit.
        for (const char* tab : SettingsTabs::names)
            EXPECT_EQ(face(tab) == SettingsTabs::lit, tab == std::string_view(shown)) << tab << " with " << shown;
    }
}

// A player reads what a setting does, not how the engine does it; the stored values stay the
// engine's (the mappings' own tests hold them).
TEST_F(ShippedMenu, ItsWordsAreAPlayersAndNotTheEngines) {
    load();
    std::vector<engine::ui::Label*> labels;
    // The menu has not been opened here, so its content is hidden and an ordinary lookup would not
    // do.
    world.objects().findIncludingInactive("Settings menu content")->getAllInChildren(labels, true);
    std::vector<std::string> words;
    for (const engine::ui::Label* l : labels) words.push_back(l->text);
    Settings& s = menu();
    for (const auto* d : {&s.qualityDropdown, &s.antiAliasingDropdown, &s.VsyncDropdown, &s.textureQualityDropdown,
                          &s.blendWeightsDropdown, &s.anisotropicFilteringDropdown, &s.shadowCascadesDropdown,
                          &s.shadowProjectionDropdown})
        for (const std::string& option : (*d)->options) words.push_back(option);
    for (const std::string& w : words)
        for (const char* term : {"anisotropic", "blend weight", "bone", "cascade", "sync", "anti-alias", "sample",
                                 "fit", "mipmap", "projection"}) {
            std::string lower = w;
            // Lower case lets "VSync" be caught by "sync". The cast to unsigned char is needed
            // because tolower() is undefined for negative values other than EOF, which a plain
            // char may hold for non-ASCII text.
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            EXPECT_EQ(lower.find(term), std::string::npos) << "\"" << w << "\" says " << term;
        }
    EXPECT_EQ(s.shadowCascadesDropdown->options, (std::vector<std::string>{"Low", "Medium", "High"}));
}

TEST_F(ShippedMenu, EverySlidersHandleStaysOnItsTrack) {
    load();
    startBattle();
    tap("Settings button");
    Settings& s = menu();
    // Each slider is paired with the tab that shows it, because its panel must be open while its
    // rectangles are measured.
    const std::pair<const char*, engine::Ref<engine::ui::Slider>*> sliders[] = {
        {"Music tab", &s.volumeSlider},           {"Lighting tab", &s.brightnessSlider},
        {"Lighting tab", &s.shadowDistanceSlider}, {"Camera tab", &s.camMoveSpeedSlider},
        {"Camera tab", &s.camZoomSpeedSlider},     {"Camera tab", &s.camClampAngleSlider}};
    for (const auto& [tab, slider] : sliders) {
        tap(tab);
        engine::ui::Slider& control = **slider;
        const float first = control.value();
        // The two ends are where a handle would leave its track first; the middle covers the
        // ordinary case. For a range of 0 to 10 the values are 0, 5 and 10.
        for (float at : {control.minValue, (control.minValue + control.maxValue) / 2, control.maxValue}) {
            control.setValue(at);
            // The rectangles are read only after a step, so that the handle has had a frame to
            // follow the new value.
            world.step();
            const engine::ui::Rect track = control.object().get<engine::ui::LayoutRect>()->screenRect();
            const engine::ui::Rect handle = control.handle->screenRect();
            // Half a unit of slack absorbs rounding: with a track starting at 100, a handle at
            // 99.6 passes and one at 99.4 fails.
            EXPECT_GE(handle.min.x, track.min.x - 0.5f) << control.object().name() << " at " << at;
            EXPECT_LE(handle.max().x, track.max().x + 0.5f) << control.object().name() << " at " << at;
            EXPECT_GE(handle.min.y, track.min.y - 0.5f) << control.object().name() << " at " << at;
            EXPECT_LE(handle.max().y, track.max().y + 0.5f) << control.object().name() << " at " << at;
        }
        control.setValue(first);
    }
}

TEST_F(ShippedMenu, WhileTheMenuIsShownTheTouchButtonsHide) {
    game::battle::installBattleSystems(world.engine(), true);
    load();
    startBattle();
    engine::SceneObject& buttons = *world.objects().findIncludingInactive("Buttons");
    // Makes sure that the buttons are visible first, or the check after opening the menu would
    // prove nothing.
    ASSERT_TRUE(buttons.activeSelf());
    tap("Settings button");
    world.step();
    EXPECT_FALSE(buttons.activeSelf());
    tap("Close button");
    world.step();
    EXPECT_TRUE(buttons.activeSelf());
}

TEST_F(ShippedMenu, TheGearCoversNoOtherButtonOfTheBattle) {
    load();
    startBattle();
    const engine::ui::Rect gear = rectOf("Settings button").screenRect();
    for (const char* name : {"Start button", "Character panel", "Bomb button", "Character selection button",
                             "Show/hide units", "Show/hide minimap", "Surrender button", "Minimap view",
                             "Enemy castle strength bar", "Enemy castle strength text"}) {
        // Some of these, such as the start button, are hidden once the battle runs, yet their
        // places must still be clear of the gear.
        const engine::ui::Rect other =
            world.objects().findIncludingInactive(name)->get<engine::ui::LayoutRect>()->screenRect();
        // Two rectangles are apart when one ends before the other begins on either axis. Touching
        // edges count as apart: a gear ending at x 100 clears a button starting at 100.
        const bool apart = gear.max().x <= other.min.x || other.max().x <= gear.min.x ||
                           gear.max().y <= other.min.y || other.max().y <= gear.min.y;
        EXPECT_TRUE(apart) << name;
    }
}
TEST_F(ShippedMenu, ResetAsksFirstAndSaysWhenEverythingWasErased) {
    load();
    // A saved level and some gems stand for the player's progress, so the test can tell a refused
    // reset from a confirmed one.
    world.prefs().setInt(prefs::savedLevel(3), 1);
    world.prefs().setInt(prefs::gems, 40);
    startBattle();
    tap("Settings button");
    // Asks for the whole chain of parents, so a button whose own flag is on still counts as hidden
    // inside a hidden panel. An absent object counts as hidden too.
    const auto shown = [this](const char* name) {
        const engine::SceneObject* o = world.objects().findIncludingInactive(name);
        return o && o->activeInHierarchy();
    };
    const auto message = [this] {
        return world.objects().findIncludingInactive("Erase progress message")->get<engine::ui::Label>()->text;
    };
    EXPECT_FALSE(shown("Erase progress panel"));

    tap("Reset button");
    ASSERT_TRUE(shown("Erase progress panel"));
    EXPECT_EQ(message(), "Erase all progress?");
    EXPECT_TRUE(shown("Erase progress yes button") && shown("Erase progress no button"));
    EXPECT_EQ(world.prefs().getInt(prefs::gems), 40) << "nothing goes before the answer";
    tap("Erase progress no button");
    EXPECT_FALSE(shown("Erase progress panel"));
    EXPECT_EQ(world.prefs().getInt(prefs::savedLevel(3)), 1);

    tap("Reset button");
    tap("Erase progress yes button");
    // hasKey() is asked rather than the value, since a stored 0 would not be an erased key.
    EXPECT_FALSE(world.prefs().hasKey(prefs::savedLevel(3)));
    EXPECT_FALSE(world.prefs().hasKey(prefs::gems));
    EXPECT_TRUE(world.prefs().hasKey(prefs::camMoveSpeed)) << "the settings are written again";
    // The same panel stays open after the answer and changes its text and buttons, until the
    // player confirms with OK.
    EXPECT_EQ(message(), "All progress erased.");
    EXPECT_FALSE(shown("Erase progress yes button"));
    ASSERT_TRUE(shown("Erase progress OK button"));
    tap("Erase progress OK button");
    EXPECT_FALSE(shown("Erase progress panel"));

    // A menu closed with the dialog open (the dialog covers the close button; the online battle's
    // own flow may close it) opens again without it.
    tap("Reset button");
    menu().closeSettingsMenu();
    world.step();
    tap("Settings button");
    EXPECT_TRUE(SettingsMenu::shown());
    EXPECT_FALSE(shown("Erase progress panel"));
}
}  // namespace
}  // namespace game::frontend
