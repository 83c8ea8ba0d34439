// The settings' defaults: the engine's quality state of the moment and the sliders' values.
#include "engine/render/graphics_quality.hpp"
#include "game/frontend/settings.hpp"
#include "game/frontend/settings_camera_values.hpp"
#include "game/frontend/settings_mappings.hpp"

namespace game::frontend {
void Settings::DeletePreferences() {
    // Every key of the game goes, level progress and gems included.
    store().eraseAll();
    writeCurrentSettings();
}

void Settings::writeCurrentSettings() {
    // Nothing is applied here: the start-up applies what was written.
    engine::PreferencesStore& s = store();
    const engine::GraphicsQuality& q = quality();
    s.setInt(prefs::qualityLevel, q.presetIndex());
    s.setInt(prefs::antiAliasing, q.multisampleCount());
    s.setInt(prefs::vsync, q.vsyncCount());
    s.setInt(prefs::textureQuality, q.textureMipmapLimit());
    s.setFloat(prefs::ambientLight, valueOf(brightnessSlider));
    s.setFloat(prefs::volume, valueOf(volumeSlider));
    s.setInt(prefs::shadowDistance, mapping::storedShadowDistance(valueOf(shadowDistanceSlider)));
    s.setInt(prefs::shadowCascades, mapping::storedForCascades(q.shadowCascades()));
    for (const CameraValue& c : cameraValues()) s.setFloat(c.key, valueOf(this->*c.slider));
    if (auto stored = mapping::storedForBones(q.bonesPerVertex())) s.setInt(prefs::blendWeights, *stored);
    s.setInt(prefs::anisotropicFiltering, mapping::storedForAnisotropic(q.anisotropic()));
    s.setInt(prefs::shadowProjection, mapping::storedForProjection(q.shadowProjection()));
}
}  // namespace game::frontend
