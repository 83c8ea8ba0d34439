/*
 * Tests the settings menu's rules on a small built menu: what the start-up reads, writes and
 * applies, what each control does, and what a reset leaves behind. Most tests fill the
 * preferences, run the start-up through start(), act on the menu, and then compare three places:
 * the store, the engine's state and the controls. Calling start() again stands for the next
 * battle, with the store and the engine's state carried over. Tests that must change the menu
 * before its start-up use build() and then step the world themselves.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "engine/core/log.hpp"
#include "game/common/pref_keys.hpp"
#include "game/frontend/settings_test_menu.hpp"

namespace game::frontend {
namespace {
using camera::CamController;
using engine::AnisotropicMode;
using engine::QualityDetails;
using engine::ShadowProjection;
namespace keys = prefs;

// Every key of the menu, as stored.
std::map<std::string, float> storedSettings(engine::PreferencesStore& s) {
    // Whole numbers are turned into floats so that one map can hold all fifteen settings and be
    // compared in one go; the small values used here convert exactly.
    std::map<std::string, float> out;
    for (auto k :
         {keys::qualityLevel, keys::antiAliasing, keys::vsync, keys::textureQuality, keys::blendWeights,
          keys::anisotropicFiltering, keys::shadowDistance, keys::shadowCascades, keys::shadowProjection})
        out[std::string(k)] = static_cast<float>(s.getInt(k));
    for (auto k : {keys::ambientLight, keys::volume, keys::camMoveSpeed, keys::camZoomSpeed,
                   keys::camMouseSensitivity, keys::camClampAngle})
        out[std::string(k)] = s.getFloat(k);
    return out;
}

// A player's own settings, none of them a default.
void storeOwnSettings(engine::PreferencesStore& s) {
    s.setInt(keys::qualityLevel, 2);
    // This key holds the sample count itself, whereas blendWeights holds a table position (0 is
    // one bone) and shadowCascades holds half the count (1 is two cascades).
    s.setInt(keys::antiAliasing, 8);
    s.setInt(keys::vsync, 2);
    s.setInt(keys::textureQuality, 1);
    s.setInt(keys::blendWeights, 0);
    s.setInt(keys::anisotropicFiltering, 2);
    s.setFloat(keys::ambientLight, 0.6f);
    s.setFloat(keys::volume, 0.3f);
    s.setInt(keys::shadowDistance, 37);
    s.setInt(keys::shadowCascades, 1);
    s.setInt(keys::shadowProjection, 0);
    s.setFloat(keys::camMoveSpeed, 5);
    s.setFloat(keys::camZoomSpeed, 6);
    s.setFloat(keys::camMouseSensitivity, 7);
    s.setFloat(keys::camClampAngle, 45);
}

// Joins the test framework to the menu's test world, which supplies start(), build() and the
// access to the store and the engine used below.
class SettingsMenuTest : public ::testing::Test, public settings_testing::MenuWorld {};

TEST_F(SettingsMenuTest, FirstStartWritesTheEngineStateAndTheSliderValuesAndLeavesOtherKeysAlone) {
    quality().setPreset(4);  // "Very high": 4 samples, vsync 1, full textures, 4 bones, forced on, 4 cascades
    prefs().setInt(keys::gems, 7);
    prefs().setInt(keys::savedLevel(1), 1);
    prefs().setString(keys::currentLevel, "3");
    Settings& menu = start();

    // The engine's part comes from the preset after mapping: 4 bones are stored as 2, 4 cascades
    // as 4 / 2 = 2, and stable fit as 1. The light, volume, shadow distance and camera values come
    // from the sliders.
    const std::map<std::string, float> expected = {{"QualityLevel", 4},
                                                   {"AntiAliasing", 4},
                                                   {"Vsync", 1},
                                                   {"textureQuality", 0},
                                                   {"blendWeights", 2},
                                                   {"anisotropicFiltering", 2},
                                                   {"shadowDistance", 120},
                                                   {"shadowCascades", 2},
                                                   {"shadowProjection", 1},
                                                   {"ambientLight", 0.8f},
                                                   {"volume", 1},
                                                   {"camMoveSpeed", 20},
                                                   {"camZoomSpeed", 10},
                                                   {"camMouseSensitivity", 3},
                                                   {"camClampAngle", 80}};
    EXPECT_EQ(storedSettings(prefs()), expected);
    EXPECT_EQ(prefs().getInt(keys::gems), 7);
    EXPECT_EQ(prefs().getInt(keys::savedLevel(1)), 1);
    EXPECT_EQ(prefs().getString(keys::currentLevel), "3");

    // ...and applied: the shadow distance is the slider's, not the preset's 100.
    EXPECT_EQ(quality().presetIndex(), 4);
    EXPECT_EQ(quality().shadowDistance(), 120);
    EXPECT_EQ(CamController::movespeed, 20);
    EXPECT_EQ(ambient(), (engine::Color{0.8f, 0.8f, 0.8f, 1}));
    EXPECT_EQ(masterVolume(), 1);
    EXPECT_EQ(menu.qualityDropdown->value(), 4);
    // Four samples sit at index 2 of 0, 2, 4, 8, so the dropdown shows 2 while the store holds 4.
    EXPECT_EQ(menu.antiAliasingDropdown->value(), 2);
}

TEST_F(SettingsMenuTest, StartAppliesTheStoredSettingsShowsThemAndStoresNothingBack) {
    storeOwnSettings(prefs());
    // Taken before the start-up so that any write it makes, even one of a rounded value, shows up
    // in the comparison at the end.
    const auto before = storedSettings(prefs());
    Settings& menu = start();

    EXPECT_EQ(quality().presetIndex(), 2);
    // In order: 8 samples, vsync 2, mipmap limit 1, 1 bone from stored 0, forced on from 2,
    // distance 37, 2 cascades from stored 1, and close fit from 0.
    const QualityDetails applied{8, 2, 1, 1, AnisotropicMode::forcedOn, 37, 2, ShadowProjection::closeFit};
    EXPECT_EQ(quality().details(), applied);
    EXPECT_EQ(ambient(), (engine::Color{0.6f, 0.6f, 0.6f, 1}));
    EXPECT_FLOAT_EQ(masterVolume(), 0.3f);
    EXPECT_EQ(CamController::movespeed, 5);
    EXPECT_EQ(CamController::zoomSpeed, 6);
    EXPECT_EQ(CamController::mouseSensitivity, 7);
    EXPECT_EQ(CamController::clampAngle, 45);

    EXPECT_EQ(menu.qualityDropdown->value(), 2);
    EXPECT_EQ(menu.antiAliasingDropdown->value(), 3);
    EXPECT_EQ(menu.VsyncDropdown->value(), 2);
    EXPECT_EQ(menu.textureQualityDropdown->value(), 1);
    EXPECT_EQ(menu.blendWeightsDropdown->value(), 0);
    EXPECT_EQ(menu.anisotropicFilteringDropdown->value(), 2);
    EXPECT_EQ(menu.shadowCascadesDropdown->value(), 1);
    EXPECT_EQ(menu.shadowProjectionDropdown->value(), 0);
    EXPECT_FLOAT_EQ(menu.brightnessSlider->value(), 0.6f);
    EXPECT_FLOAT_EQ(menu.volumeSlider->value(), 0.3f);
    EXPECT_EQ(menu.shadowDistanceSlider->value(), 37);
    EXPECT_EQ(menu.camMoveSpeedSlider->value(), 5);
    EXPECT_EQ(menu.camClampAngleSlider->value(), 45);

    // The controls, bound to the menu's operations, wrote nothing back while they were set.
    world.step(3);
    EXPECT_EQ(storedSettings(prefs()), before);
}

TEST_F(SettingsMenuTest, AtStartOnlyTheGeneralPanelIsLeftShownAndTheContentHides) {
    Settings& menu = start();
    ASSERT_TRUE(Settings::settingsMenu);
    EXPECT_EQ(Settings::settingsMenu->name(), "Settings menu content");
    EXPECT_EQ(SettingsMenu::settingsMenu, Settings::settingsMenu);  // one shared reference
    EXPECT_FALSE(SettingsMenu::shown());
    EXPECT_TRUE(menu.generalPanel->activeSelf());
    EXPECT_FALSE(menu.musicPanel->activeSelf());
    EXPECT_FALSE(menu.lightingPanel->activeSelf());
    EXPECT_FALSE(menu.cameraPanel->activeSelf());
}

TEST_F(SettingsMenuTest, EachTabShowsItsPanelOnly) {
    Settings& menu = start();
    // Pairs each tab operation with the panel it must show, as member pointers, so one loop can
    // check all four panels after every tab.
    struct Case {
        void (Settings::*tab)();
        engine::ObjRef Settings::*panel;
    };
    // General comes last because it is already on show at the start; by then the other tabs have
    // hidden it, and its own operation has to bring it back.
    const Case cases[] = {{&Settings::MusicPanelActive, &Settings::musicPanel},
                          {&Settings::LightningPanelActive, &Settings::lightingPanel},
                          {&Settings::CameraPanelActive, &Settings::cameraPanel},
                          {&Settings::GeneralPanelActive, &Settings::generalPanel}};
    for (const Case& c : cases) {
        (menu.*c.tab)();
        for (auto p : {&Settings::generalPanel, &Settings::musicPanel, &Settings::lightingPanel,
                       &Settings::cameraPanel})
            EXPECT_EQ((menu.*p)->activeSelf(), p == c.panel)
                << (menu.*c.panel)->name() << " / " << (menu.*p)->name();
    }
}

TEST_F(SettingsMenuTest, OpeningStopsGameTimeInTheCampaignOnlyAndClosingLetsItRun) {
    struct Case {
        bool multiplayer;
        float scaleBefore, scaleOpen, scaleClosed;
    };
    // The campaign goes from 1 to 0 and back to 1. Online the scale must not move at all, and the
    // 0.5 case shows that closing does not simply set it to 1.
    const Case cases[] = {{false, 1, 0, 1}, {true, 1, 1, 1}, {true, 0.5f, 0.5f, 0.5f}};
    for (const Case& c : cases) {
        online = c.multiplayer;
        Settings& menu = start();
        // Set after the start-up and before opening, so each case begins from its own scale
        // whatever the case before left behind.
        world.engine().setTimeScale(c.scaleBefore);
        menu.openSettingsMenu();
        EXPECT_TRUE(SettingsMenu::shown()) << c.multiplayer;
        EXPECT_EQ(world.engine().timeScale(), c.scaleOpen) << c.multiplayer;
        menu.closeSettingsMenu();
        EXPECT_FALSE(SettingsMenu::shown()) << c.multiplayer;
        EXPECT_EQ(world.engine().timeScale(), c.scaleClosed) << c.multiplayer;
    }
}

TEST_F(SettingsMenuTest, ASavedCameraSpeedOfZeroMakesTheNextStartRewriteTheSettings) {
    storeOwnSettings(prefs());
    Settings& menu = start();
    // setValueByPlayer() runs the operation bound to the slider, which stores the value; a plain
    // setValue() would only move the slider.
    menu.camMoveSpeedSlider->setValueByPlayer(0);  // the player drags it to 0
    ASSERT_EQ(prefs().getFloat(keys::camMoveSpeed), 0.0f);

    quality().setPreset(1);  // "Low": the engine's state when the next battle starts
    start();
    // A stored speed of 0 is treated like an empty store, so all the settings are written again
    // and not just the speed. The player's vsync 2 becomes the preset's 0, and the brightness 0.6
    // becomes the slider's 0.8. The Low preset's two bones are stored as 1.
    const std::map<std::string, float> expected = {{"QualityLevel", 1},
                                                   {"AntiAliasing", 0},
                                                   {"Vsync", 0},
                                                   {"textureQuality", 1},
                                                   {"blendWeights", 1},
                                                   {"anisotropicFiltering", 0},
                                                   {"shadowDistance", 120},
                                                   {"shadowCascades", 0},
                                                   {"shadowProjection", 1},
                                                   {"ambientLight", 0.8f},
                                                   {"volume", 1},
                                                   {"camMoveSpeed", 20},
                                                   {"camZoomSpeed", 10},
                                                   {"camMouseSensitivity", 3},
                                                   {"camClampAngle", 80}};
    EXPECT_EQ(storedSettings(prefs()), expected);
    EXPECT_EQ(CamController::movespeed, 20);
}

TEST_F(SettingsMenuTest, MuteSilencesAndTheNextBattleStartSilencesAgain) {
    storeOwnSettings(prefs());
    Settings& menu = start();
    menu.Mute();
    EXPECT_EQ(prefs().getFloat(keys::volume), 0.0f);
    EXPECT_EQ(menu.volumeSlider->value(), 0);
    EXPECT_EQ(masterVolume(), 0);

    // Sound is turned up again so that the silence checked next can only come from the start-up
    // applying the stored 0.
    world.engine().system<engine::AudioSystem>()->setMasterVolume(1);  // a menu screen in between
    start();
    // A volume of 0 is a valid stored setting and is kept, unlike a camera speed of 0, which makes
    // the start-up write everything anew.
    EXPECT_EQ(masterVolume(), 0);
    EXPECT_EQ(prefs().getFloat(keys::volume), 0.0f);
}

TEST_F(SettingsMenuTest, AQualityPresetKeepsThePlayersOwnDetails) {
    Settings& menu = start();
    menu.AntiAliasing(1);
    menu.VSync(2);
    menu.TextureQuality(2);
    menu.SetAnisotropicFiltering(0);
    menu.SetBlendWeights(0);
    // setValue() does not run the bound operation, so SetShadowDistance() is called by hand to
    // read the slider and store 37.
    menu.shadowDistanceSlider->setValue(37.9f);
    menu.SetShadowDistance();
    menu.SetShadowCascades(1);
    menu.SetShadowProjection(0);
    // Set to something other than the preset chosen next, to show that SetQuality() leaves its own
    // dropdown alone.
    menu.qualityDropdown->setValue(1);

    menu.SetQuality(5);  // "Ultra" would bring 8 samples, 4 bones, forced on, 150, 4 cascades, stable fit
    EXPECT_EQ(prefs().getInt(keys::qualityLevel), 5);
    EXPECT_EQ(quality().presetIndex(), 5);
    // Every detail comes from the stored values and none from the preset: anti-aliasing index 1 is
    // 2 samples, blend weights 0 is 1 bone, and cascades 1 is 2.
    const QualityDetails kept{2, 2, 2, 1, AnisotropicMode::off, 37, 2, ShadowProjection::closeFit};
    EXPECT_EQ(quality().details(), kept);
    EXPECT_EQ(menu.qualityDropdown->value(), 1);  // untouched
    EXPECT_EQ(menu.antiAliasingDropdown->value(), 1);
    EXPECT_EQ(menu.VsyncDropdown->value(), 2);
    EXPECT_EQ(menu.textureQualityDropdown->value(), 2);
    EXPECT_EQ(menu.anisotropicFilteringDropdown->value(), 0);
    EXPECT_EQ(menu.blendWeightsDropdown->value(), 0);
    // The slider stood at 37.9. Applying the preset shows the stored details again, so it now
    // stands at the truncated 37.
    EXPECT_EQ(menu.shadowDistanceSlider->value(), 37);
    EXPECT_EQ(menu.shadowCascadesDropdown->value(), 1);
    EXPECT_EQ(menu.shadowProjectionDropdown->value(), 0);
}

TEST_F(SettingsMenuTest, ShadowDistanceIsStoredTruncatedAndAppliedAsAWholeNumberNextTime) {
    storeOwnSettings(prefs());
    Settings& menu = start();
    menu.shadowDistanceSlider->setValueByPlayer(37.9f);
    EXPECT_FLOAT_EQ(quality().shadowDistance(), 37.9f);  // applied as the slider shows it
    EXPECT_EQ(prefs().getInt(keys::shadowDistance), 37);

    // Moves the engine away from the player's value, so that the 37 found after the next start
    // must have come from the store.
    quality().setShadowDistance(90);
    Settings& next = start();
    EXPECT_EQ(quality().shadowDistance(), 37.0f);
    EXPECT_EQ(next.shadowDistanceSlider->value(), 37.0f);
}

TEST_F(SettingsMenuTest, AntiAliasingStoresTheSampleCountOfItsIndexAndAlwaysAppliesTheStoredOne) {
    struct Case {
        int index, stored;
    };
    // Out of range stores nothing: 4 samples stay from the case before.
    const Case cases[] = {{0, 0}, {3, 8}, {1, 2}, {2, 4}, {4, 4}, {-1, 4}};
    Settings& menu = start();
    for (const Case& c : cases) {
        // Picks a count that differs from the expected one in every case. Even an index that
        // stores nothing must therefore apply the stored count again, or the last check fails.
        quality().setMultisampleCount(c.stored == 8 ? 0 : 8);  // something else in force before
        menu.AntiAliasing(c.index);
        EXPECT_EQ(prefs().getInt(keys::antiAliasing), c.stored) << c.index;
        EXPECT_EQ(quality().multisampleCount(), c.stored) << c.index;
    }
}

TEST_F(SettingsMenuTest, StoredValuesWithoutAMappingLeaveThePresetsSetting) {
    storeOwnSettings(prefs());
    prefs().setInt(keys::qualityLevel, 3);  // "High": 4 bones, per texture, stable fit
    // None of these four values is in its mapping table: 5 and 3 lie past the end, -1 lies before
    // the start, and 3 is not a listed sample count.
    prefs().setInt(keys::blendWeights, 5);
    prefs().setInt(keys::anisotropicFiltering, 3);
    prefs().setInt(keys::shadowProjection, -1);
    prefs().setInt(keys::antiAliasing, 3);
    // build() leaves the start-up for the step below, so the dropdown can first be given a value
    // that the start-up would have to overwrite.
    Settings& menu = build();
    menu.antiAliasingDropdown->setValue(1);
    world.step();
    EXPECT_EQ(quality().bonesPerVertex(), 4);
    EXPECT_EQ(quality().anisotropic(), AnisotropicMode::perTexture);
    EXPECT_EQ(quality().shadowProjection(), ShadowProjection::stableFit);
    EXPECT_EQ(menu.antiAliasingDropdown->value(), 1);  // no index for 3 samples

    // The operations store what they are given, and apply nothing for it either.
    menu.SetBlendWeights(7);
    menu.SetAnisotropicFiltering(9);
    menu.SetShadowProjection(2);
    // The 7 is kept in the store although it maps to nothing, while the engine stays at the
    // preset's 4 bones.
    EXPECT_EQ(prefs().getInt(keys::blendWeights), 7);
    EXPECT_EQ(quality().bonesPerVertex(), 4);
    EXPECT_EQ(quality().anisotropic(), AnisotropicMode::perTexture);
    EXPECT_EQ(quality().shadowProjection(), ShadowProjection::stableFit);
}

TEST_F(SettingsMenuTest, AStoredValueWithoutAMappingIsWarnedOncePerKeyOnTheLog) {
    // The process number in the name keeps test runs going on at the same time from writing to
    // each other's log.
    const std::filesystem::path log = std::filesystem::temp_directory_path() /
                                      ("sandkeep-settings-" + std::to_string(::getpid()) + ".log");
    // A log left behind by an earlier run with the same number could otherwise add lines and be
    // counted as a second warning.
    std::filesystem::remove(log);
    ASSERT_TRUE(engine::Log::instance().openFile(log.string()));
    storeOwnSettings(prefs());
    prefs().setInt(keys::blendWeights, 5);
    prefs().setInt(keys::anisotropicFiltering, 3);
    prefs().setInt(keys::shadowProjection, -1);
    prefs().setInt(keys::antiAliasing, 3);
    start();
    start();  // the next battle scene applies them again
    start().SetQuality(2);  // and a preset shows every detail again
    // Closed before it is read, so that everything logged is in the file.
    engine::Log::instance().closeFile();

    std::ifstream in(log);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::filesystem::remove(log);
    for (const char* line : {"'blendWeights' 5 is none", "'anisotropicFiltering' 3 is none",
                             "'shadowProjection' -1 is none", "'AntiAliasing' 3 is none"}) {
        const std::size_t first = text.find(line);
        EXPECT_NE(first, std::string::npos) << line << "\n" << text;
        // Searches again from one character past the first hit, so finding nothing means the line
        // occurs once. If there was no first hit, npos + 1 wraps round to 0 and the search simply
        // finds nothing again.
        EXPECT_EQ(text.find(line, first + 1), std::string::npos) << "warned twice: " << line;
    }
    // Cascades can never lack a mapping, since every stored number is clamped and doubled, so this
    // key must not appear in a warning.
    EXPECT_EQ(text.find("'shadowCascades'"), std::string::npos) << "a mapped value is no warning\n" << text;
}

// Moves the controls the way a player does, which runs their bound operations, then checks each
// value both where it is applied and where it is stored.
TEST_F(SettingsMenuTest, EachControlStoresAndAppliesWhatThePlayerChose) {
    Settings& menu = start();
    menu.brightnessSlider->setValueByPlayer(1.2f);
    menu.volumeSlider->setValueByPlayer(0.4f);
    menu.camMoveSpeedSlider->setValueByPlayer(33);
    menu.camZoomSpeedSlider->setValueByPlayer(12);
    menu.camMouseSensitivitySlider->setValueByPlayer(4.5f);
    menu.camClampAngleSlider->setValueByPlayer(60);
    menu.VsyncDropdown->choose(0);
    menu.textureQualityDropdown->choose(2);
    // Dropdowns pass on their index, which the mapping then turns into the engine's value: 1
    // becomes 2 bones here, and 2 becomes 4 cascades below.
    menu.blendWeightsDropdown->choose(1);
    menu.anisotropicFilteringDropdown->choose(2);
    menu.shadowCascadesDropdown->choose(2);
    menu.shadowProjectionDropdown->choose(0);

    EXPECT_EQ(ambient(), (engine::Color{1.2f, 1.2f, 1.2f, 1}));
    EXPECT_FLOAT_EQ(masterVolume(), 0.4f);
    EXPECT_EQ(CamController::movespeed, 33);
    EXPECT_EQ(CamController::zoomSpeed, 12);
    EXPECT_EQ(CamController::mouseSensitivity, 4.5f);
    EXPECT_EQ(CamController::clampAngle, 60);
    EXPECT_EQ(quality().vsyncCount(), 0);
    EXPECT_EQ(quality().textureMipmapLimit(), 2);
    EXPECT_EQ(quality().bonesPerVertex(), 2);
    EXPECT_EQ(quality().anisotropic(), AnisotropicMode::forcedOn);
    EXPECT_EQ(quality().shadowCascades(), 4);
    EXPECT_EQ(quality().shadowProjection(), ShadowProjection::closeFit);

    // The store keeps the chosen index where the engine holds the mapped value, so blendWeights is
    // 1 here against 2 bones above.
    const auto stored = storedSettings(prefs());
    EXPECT_FLOAT_EQ(stored.at("ambientLight"), 1.2f);
    EXPECT_FLOAT_EQ(stored.at("volume"), 0.4f);
    EXPECT_EQ(stored.at("camMoveSpeed"), 33);
    EXPECT_EQ(stored.at("camZoomSpeed"), 12);
    EXPECT_EQ(stored.at("camMouseSensitivity"), 4.5f);
    EXPECT_EQ(stored.at("camClampAngle"), 60);
    EXPECT_EQ(stored.at("Vsync"), 0);
    EXPECT_EQ(stored.at("textureQuality"), 2);
    EXPECT_EQ(stored.at("blendWeights"), 1);
    EXPECT_EQ(stored.at("anisotropicFiltering"), 2);
    EXPECT_EQ(stored.at("shadowCascades"), 2);
    EXPECT_EQ(stored.at("shadowProjection"), 0);
}

TEST_F(SettingsMenuTest, ResetErasesEveryKeyAndWritesTheDefaultsWithoutApplyingThem) {
    storeOwnSettings(prefs());
    Settings& menu = start();
    prefs().setInt(keys::gems, 40);
    menu.brightnessSlider->setValueByPlayer(1.4f);
    // Only moves the slider, so the camera keeps its 5. That separates what the reset reads, the
    // slider's 25, from what is in force.
    menu.camMoveSpeedSlider->setValue(25);
    const int preset = quality().presetIndex();

    menu.DeletePreferences();
    // The gems go with the settings and are not written back, as the reset rewrites only the
    // menu's own keys.
    EXPECT_FALSE(prefs().hasKey(keys::gems));
    const auto stored = storedSettings(prefs());
    EXPECT_EQ(stored.at("QualityLevel"), preset);
    EXPECT_EQ(stored.at("AntiAliasing"), 8);  // what is in force
    EXPECT_FLOAT_EQ(stored.at("ambientLight"), 1.4f);
    // Written from the slider and not from the camera's current value, which is still 5.
    EXPECT_EQ(stored.at("camMoveSpeed"), 25);
    EXPECT_EQ(CamController::movespeed, 5);  // applied only at the next start
}

TEST_F(SettingsMenuTest, DeletePreferencesAtStartErasesTheStoreFirst) {
    storeOwnSettings(prefs());
    prefs().setInt(keys::gems, 40);
    Settings& menu = build();
    // The flag has to be set between building the menu and its first step, because the start-up is
    // what reads it.
    menu.deletePreferences = true;
    world.step();
    EXPECT_FALSE(prefs().hasKey(keys::gems));
    // The player's 5 was erased before anything was applied, so the start-up finds an empty store
    // and writes the slider's 20.
    EXPECT_EQ(prefs().getFloat(keys::camMoveSpeed), 20);
    EXPECT_EQ(CamController::movespeed, 20);
    // The stored preset 2 never reached the engine either, so the value written back is the one
    // the engine began with.
    EXPECT_EQ(prefs().getInt(keys::qualityLevel), engine::GraphicsQuality::defaultPreset());
}
}  // namespace
}  // namespace game::frontend
