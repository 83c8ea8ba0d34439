/*
 * Starts the settings menu, switches its four panels and opens and closes it. On first activation
 * the stored values are prepared, applied to the engine and shown on the controls, and only then
 * are the panels looked up and hidden. Later the bound operations work on those found references,
 * and outside multiplayer opening and closing also stop and restart game time. The engine and its
 * preferences store are shared with the methods that apply single settings.
 */
#include "game/frontend/settings.hpp"

#include <array>

#include "engine/render/render_system.hpp"
#include "game/common/pref_keys.hpp"

namespace game::frontend {
// The strings are the names by which a scene sets fields and binds controls, so they have to match
// the scene data even where a C++ member is renamed. The panels and the menu content are not
// listed, since findPanels looks them up.
void Settings::describe(engine::Registry& registry) {
    registry.add<Settings>("Settings")
        .field("multiplayer", &Settings::multiplayer)
        .field("deletePreferences", &Settings::deletePreferences)
        .field("qualityDropdown", &Settings::qualityDropdown)
        .field("antiAliasingDropdown", &Settings::antiAliasingDropdown)
        .field("VsyncDropdown", &Settings::VsyncDropdown)
        .field("textureQualityDropdown", &Settings::textureQualityDropdown)
        .field("blendWeightsDropdown", &Settings::blendWeightsDropdown)
        .field("anisotropicFilteringDropdown", &Settings::anisotropicFilteringDropdown)
        .field("shadowCascadesDropdown", &Settings::shadowCascadesDropdown)
        .field("shadowProjectionDropdown", &Settings::shadowProjectionDropdown)
        .field("brightnessSlider", &Settings::brightnessSlider)
        .field("volumeSlider", &Settings::volumeSlider)
        .field("shadowDistanceSlider", &Settings::shadowDistanceSlider)
        .field("camMoveSpeedSlider", &Settings::camMoveSpeedSlider)
        .field("camZoomSpeedSlider", &Settings::camZoomSpeedSlider)
        .field("camMouseSensitivitySlider", &Settings::camMouseSensitivitySlider)
        .field("camClampAngleSlider", &Settings::camClampAngleSlider)
        .op("SetQuality", &Settings::SetQuality)
        .op("AntiAliasing", &Settings::AntiAliasing)
        .op("VSync", &Settings::VSync)
        .op("TextureQuality", &Settings::TextureQuality)
        .op("SetBlendWeights", &Settings::SetBlendWeights)
        .op("SetAnisotropicFiltering", &Settings::SetAnisotropicFiltering)
        .op("SetShadowCascades", &Settings::SetShadowCascades)
        .op("SetShadowProjection", &Settings::SetShadowProjection)
        .op("SetAmbientLight", &Settings::SetAmbientLight)
        .op("SetVolume", &Settings::SetVolume)
        .op("Mute", &Settings::Mute)
        .op("SetShadowDistance", &Settings::SetShadowDistance)
        .op("SetCamMoveSpeed", &Settings::SetCamMoveSpeed)
        .op("SetCamZoomSpeed", &Settings::SetCamZoomSpeed)
        .op("SetCamMouseSensitivity", &Settings::SetCamMouseSensitivity)
        .op("SetCamClampAngle", &Settings::SetCamClampAngle)
        .op("GeneralPanelActive", &Settings::GeneralPanelActive)
        .op("MusicPanelActive", &Settings::MusicPanelActive)
        .op("LightningPanelActive", &Settings::LightningPanelActive)
        .op("CameraPanelActive", &Settings::CameraPanelActive)
        .op("openSettingsMenu", &Settings::openSettingsMenu)
        .op("closeSettingsMenu", &Settings::closeSettingsMenu)
        .op("DeletePreferences", &Settings::DeletePreferences);
}

engine::GraphicsQuality& Settings::quality() {
    return engine::renderSystem(engine()).quality();
}

void Settings::onFirstActive() {
    // A fresh store (or a saved camera speed of 0) takes the engine's state and the sliders'
    // first values as the player's settings before anything is applied.
    if (deletePreferences)
        DeletePreferences();
    else if (store().getFloat(prefs::camMoveSpeed) == 0.0f)
        writeCurrentSettings();
    applyCameraValues();
    // Must come before the detail calls below: setting a preset resets the details, so a later
    // call here would wipe out the player's own choices.
    applyQualityPreset();
    showAnisotropicFiltering();
    showBlendWeights();
    showAntiAliasing();
    showVsync();
    showTextureQuality();
    showAmbientLight();
    showVolume();
    showShadowDistance();
    showShadowCascades();
    showShadowProjection();
    findPanels();
}

void Settings::findPanels() {
    // Found while active: the content hides itself only now.
    auto& objects = engine().objects();
    // These names must match the scene's objects. A panel that is not found leaves an empty
    // reference, which the later code checks before using it.
    generalPanel = objects.find("General panel");
    musicPanel = objects.find("Music panel");
    lightingPanel = objects.find("Lighting panel");
    cameraPanel = objects.find("Camera panel");
    for (engine::ObjRef* hidden : {&musicPanel, &lightingPanel, &cameraPanel})
        if (*hidden) (*hidden)->setActive(false);
    tabs_.find(objects);
    // The general panel is the one left active above, and it has index 0 in the panel order of
    // showOnly.
    tabs_.mark(0);
    // settingsMenu is a reference to the one in game::SettingsMenu, so this assignment also sets
    // what the battle overlays look at.
    settingsMenu = objects.find("Settings menu content");
    if (settingsMenu) settingsMenu->setActive(false);
}

// Walks all four panels, activates the one that is the given object and hides the others, marking
// the tab with the same index. For the music panel the match is at i = 1, so tab 1 is marked and
// panels 0, 2 and 3 are hidden.
void Settings::showOnly(const engine::ObjRef& panel) {
    // The order here is the tab order; moving an entry would mark the wrong tab.
    const std::array<engine::ObjRef*, 4> panels = {&generalPanel, &musicPanel, &lightingPanel, &cameraPanel};
    for (std::size_t i = 0; i < panels.size(); ++i) {
        // Compares the objects referred to, not the references, so a copy of a panel's reference
        // would match as well.
        const bool shown = panels[i]->get() == panel.get();
        if (*panels[i]) (*panels[i])->setActive(shown);
        if (shown) tabs_.mark(i);
    }
}

void Settings::GeneralPanelActive() {
    showOnly(generalPanel);
}
void Settings::MusicPanelActive() {
    showOnly(musicPanel);
}
void Settings::LightningPanelActive() {
    showOnly(lightingPanel);
}
void Settings::CameraPanelActive() {
    showOnly(cameraPanel);
}

// The content is shown whether or not time is stopped; in multiplayer only the time scale is left
// alone.
void Settings::openSettingsMenu() {
    if (!multiplayer) engine().setTimeScale(0);
    if (settingsMenu) settingsMenu->setActive(true);
}

void Settings::closeSettingsMenu() {
    // Sets the scale to 1 outright; the value from before the menu opened is not remembered.
    if (!multiplayer) engine().setTimeScale(1);
    if (settingsMenu) settingsMenu->setActive(false);
}
}  // namespace game::frontend
