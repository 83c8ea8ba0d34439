#pragma once
// The battles' settings menu: graphics quality and its details, brightness, master volume,
// shadows and the four camera values. Every choice is stored at once and applied; each start
// of a battle scene applies the stored values again and shows them on the controls.
#include <set>
#include <string>
#include <string_view>

#include "engine/core/engine.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/slider.hpp"
#include "game/common/settings_menu.hpp"
#include "game/frontend/settings_tabs.hpp"

namespace engine {
class GraphicsQuality;
}

namespace game::frontend {
class Settings : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);

    // Scene settings.
    bool multiplayer = false;        // online battle: opening and closing leave the time scale alone
    bool deletePreferences = false;  // erase the whole store when the menu starts

    engine::Ref<engine::ui::Dropdown> qualityDropdown;
    engine::Ref<engine::ui::Dropdown> antiAliasingDropdown;
    engine::Ref<engine::ui::Dropdown> VsyncDropdown;
    engine::Ref<engine::ui::Dropdown> textureQualityDropdown;
    engine::Ref<engine::ui::Dropdown> blendWeightsDropdown;
    engine::Ref<engine::ui::Dropdown> anisotropicFilteringDropdown;
    engine::Ref<engine::ui::Dropdown> shadowCascadesDropdown;
    engine::Ref<engine::ui::Dropdown> shadowProjectionDropdown;
    engine::Ref<engine::ui::Slider> brightnessSlider;
    engine::Ref<engine::ui::Slider> volumeSlider;
    engine::Ref<engine::ui::Slider> shadowDistanceSlider;
    engine::Ref<engine::ui::Slider> camMoveSpeedSlider;
    engine::Ref<engine::ui::Slider> camZoomSpeedSlider;
    engine::Ref<engine::ui::Slider> camMouseSensitivitySlider;
    engine::Ref<engine::ui::Slider> camClampAngleSlider;

    // The menu's content, shared with the battle overlays that hide while it is shown.
    static inline engine::ObjRef& settingsMenu = game::SettingsMenu::settingsMenu;
    static void resetClassWide() {
        game::SettingsMenu::resetClassWide();
        unmappedWarned_.clear();
    }
    // Found by name at start.
    engine::ObjRef generalPanel, musicPanel, lightingPanel, cameraPanel;

    void onFirstActive() override;

    // Bound to the menu's controls.
    void SetQuality(int qualityLevel);
    void AntiAliasing(int antiAliasingOptions);
    void VSync(int vsync);
    void TextureQuality(int textureQuality);
    void SetBlendWeights(int weights);
    void SetAnisotropicFiltering(int Filtering);
    void SetShadowCascades(int cascades);
    void SetShadowProjection(int projection);
    void SetAmbientLight();
    void SetVolume();
    void Mute();
    void SetShadowDistance();
    void SetCamMoveSpeed();
    void SetCamZoomSpeed();
    void SetCamMouseSensitivity();
    void SetCamClampAngle();
    void GeneralPanelActive();
    void MusicPanelActive();
    void LightningPanelActive();
    void CameraPanelActive();
    void openSettingsMenu();
    void closeSettingsMenu();
    void DeletePreferences();

  private:
    engine::GraphicsQuality& quality();
    engine::PreferencesStore& store() { return engine().preferences(); }

    // Start-up, in order.
    void applyCameraValues();
    void applyQualityPreset();
    void findPanels();

    // The stored value of one detail applied to the engine and shown on its control.
    void showAnisotropicFiltering();
    void showBlendWeights();
    void showAntiAliasing();
    void showVsync();
    void showTextureQuality();
    void showAmbientLight();
    void showVolume();
    void showShadowDistance();
    void showShadowCascades();
    void showShadowProjection();

    // Warns once per key, for the game's whole run, that a stored value (another version's or a
    // damaged store's) is none of the menu's choices, so the detail keeps the preset's setting.
    void warnUnmapped(std::string_view key, int stored);
    static inline std::set<std::string, std::less<>> unmappedWarned_;

    void setAmbient(float level);
    void setMasterVolume(float volume);
    // Every key of the menu written from the engine's state and the sliders' values.
    void writeCurrentSettings();
    void showOnly(const engine::ObjRef& panel);
    SettingsTabs tabs_;
};
}  // namespace game::frontend
