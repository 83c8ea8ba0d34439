/*
 * Builds a settings menu in code, so that tests can move its controls and read the results back
 * from the engine. MenuWorld holds a test world with render and audio installed; build makes the
 * settings object, its content and panels, then fills the settings' control pointers through two
 * private helpers. Each control gets a binding that names an operation on that settings object.
 * Set first and online before calling build or start, since they are read only while the menu is
 * built.
 */
#pragma once
// A settings menu built by the test: the controls with their first values and the bindings the
// shipped menu has, the four panels inside the content object, on a headless engine.
#include <string>

#include "engine/audio/audio_system.hpp"
#include "engine/audio/audio_types.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/render_types.hpp"
#include "engine/testing/test_world.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/camera/cam_controller.hpp"
#include "game/camera/camera_types.hpp"
#include "game/frontend/settings.hpp"
#include "game/frontend/settings_types.hpp"

namespace game::frontend::settings_testing {
// The sliders' first values: the settings' defaults.
struct FirstValues {
    float brightness = 0.8f, volume = 1, shadowDistance = 120;
    float move = 20, zoom = 10, sensitivity = 3, clamp = 80;
};

inline void registerAll(engine::Registry& r) {
    engine::registerRenderTypes(r);
    engine::registerAudioTypes(r);
    engine::ui::registerUiTypes(r);
    camera::registerCameraTypes(r);
    registerSettingsTypes(r);
}

class MenuWorld {
  public:
    // The world is a member, so its engine exists by the time this body installs render and audio
    // into it.
    MenuWorld() {
        engine::installRender(world.engine());
        engine::installAudio(world.engine());
    }

    engine::testing::TestWorld world{registerAll};
    FirstValues first;
    // Copied into the settings' multiplayer flag by build; changing it later does not affect a
    // menu already built.
    bool online = false;

    // The live quality settings by reference, whereas ambient and masterVolume return values taken
    // at the moment of the call.
    engine::GraphicsQuality& quality() { return engine::renderSystem(world.engine()).quality(); }
    engine::Color ambient() { return engine::renderSystem(world.engine()).lighting().ambient; }
    float masterVolume() { return world.engine().system<engine::AudioSystem>()->masterVolume(); }
    engine::PreferencesStore& prefs() { return world.prefs(); }

    // Builds the menu (its start runs in the next frame) and returns it.
    Settings& build() {
        // An earlier menu goes first, so that building again does not leave two side by side;
        // references returned by the earlier build must not be used after this. On the first call
        // root is empty and nothing is removed.
        if (root) world.objects().removeNow(*root);
        engine::SceneObject& r = world.objects().create("Settings");
        root = r;
        Settings& s = r.add<Settings>();
        s.multiplayer = online;
        engine::SceneObject& content = world.objects().create("Settings menu content", &r);
        engine::SceneObject& general = world.objects().create("General panel", &content);
        engine::SceneObject& music = world.objects().create("Music panel", &content);
        engine::SceneObject& lighting = world.objects().create("Lighting panel", &content);
        engine::SceneObject& cam = world.objects().create("Camera panel", &content);

        // The choices follow the engine's own presets; the other dropdowns have fixed labels.
        s.qualityDropdown = dropdown(general, s, "SetQuality", quality().presetNames());
        s.antiAliasingDropdown = dropdown(general, s, "AntiAliasing", {"Off", "2x", "4x", "8x"});
        s.VsyncDropdown = dropdown(general, s, "VSync", {"Off", "Every frame", "Every second frame"});
        s.textureQualityDropdown = dropdown(general, s, "TextureQuality", {"Full", "Half", "Quarter"});
        s.blendWeightsDropdown = dropdown(general, s, "SetBlendWeights", {"1 bone", "2 bones", "4 bones"});
        s.anisotropicFilteringDropdown =
            dropdown(general, s, "SetAnisotropicFiltering", {"Off", "Per texture", "Forced on"});
        s.volumeSlider = slider(music, s, "SetVolume", 0, 1, first.volume);
        s.brightnessSlider = slider(lighting, s, "SetAmbientLight", 0, 1.5f, first.brightness);
        s.shadowDistanceSlider = slider(lighting, s, "SetShadowDistance", 0, 300, first.shadowDistance);
        s.shadowCascadesDropdown = dropdown(lighting, s, "SetShadowCascades", {"None", "Two", "Four"});
        s.shadowProjectionDropdown =
            dropdown(lighting, s, "SetShadowProjection", {"Close fit", "Stable fit"});
        s.camMoveSpeedSlider = slider(cam, s, "SetCamMoveSpeed", 0, 60, first.move);
        s.camZoomSpeedSlider = slider(cam, s, "SetCamZoomSpeed", 0, 40, first.zoom);
        s.camMouseSensitivitySlider = slider(cam, s, "SetCamMouseSensitivity", 0, 10, first.sensitivity);
        s.camClampAngleSlider = slider(cam, s, "SetCamClampAngle", 0, 89, first.clamp);
        return s;
    }

    // Builds the menu and lets it start.
    Settings& start() {
        Settings& s = build();
        world.step();
        return s;
    }

    engine::ObjRef root;

  private:
    // Names the target object, the component type and the operation as text, so the compiler
    // cannot catch a misspelt or renamed operation.
    static engine::ui::OperationBinding bind(Settings& s, const char* op) {
        return {s.object().ref(), "Settings", op, {}};
    }
    engine::ui::Dropdown* dropdown(engine::SceneObject& panel, Settings& s, const char* op,
                                   std::vector<std::string> options) {
        // The object takes its name from the operation: "SetQuality" gives "SetQuality dropdown"
        // under its panel.
        auto& d = world.objects().create(std::string(op) + " dropdown", &panel).add<engine::ui::Dropdown>();
        d.options = std::move(options);
        d.onValueChanged.push_back(bind(s, op));
        return &d;
    }
    engine::ui::Slider* slider(engine::SceneObject& panel, Settings& s, const char* op, float min, float max,
                               float value) {
        auto& sl = world.objects().create(std::string(op) + " slider", &panel).add<engine::ui::Slider>();
        sl.setRange(min, max);
        sl.setValue(value);
        // Bound last, so that setting the range and first value cannot call the operation through
        // this binding: the volume slider is given 1 without SetVolume running.
        sl.onValueChanged.push_back(bind(s, op));
        return &sl;
    }
};
}  // namespace game::frontend::settings_testing
