// Applying the stored settings to the engine and showing them on the controls; the operations
// the controls call.
#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"
#include "engine/render/render_system.hpp"
#include "game/frontend/settings.hpp"
#include "game/frontend/settings_camera_values.hpp"
#include "game/frontend/settings_mappings.hpp"

namespace game::frontend {
// Each table entry joins a preference key, a pointer to the value in use and a pointer to a slider
// member; this->*c.slider picks that slider on this menu.
void Settings::applyCameraValues() {
    for (const CameraValue& c : cameraValues()) {
        *c.value = store().getFloat(c.key);
        show(this->*c.slider, *c.value);
    }
}

void Settings::applyQualityPreset() {
    const int level = store().getInt(prefs::qualityLevel);
    quality().setPreset(level, true);
    show(qualityDropdown, level);
}

// The mapping gives an empty result for a number it does not know. The engine then keeps the mode
// it has, and the dropdown is still given the stored number.
void Settings::showAnisotropicFiltering() {
    const int stored = store().getInt(prefs::anisotropicFiltering);
    if (auto mode = mapping::anisotropicForStored(stored))
        quality().setAnisotropic(*mode);
    else
        warnUnmapped(prefs::anisotropicFiltering, stored);
    show(anisotropicFilteringDropdown, stored);
}

void Settings::showBlendWeights() {
    const int stored = store().getInt(prefs::blendWeights);
    if (auto bones = mapping::bonesForStored(stored))
        quality().setBonesPerVertex(*bones);
    else
        warnUnmapped(prefs::blendWeights, stored);
    show(blendWeightsDropdown, stored);
}

void Settings::showAntiAliasing() {
    // The store holds the number of samples, not the dropdown position, so the value has to be
    // mapped back to an index before it can be shown.
    const int samples = store().getInt(prefs::antiAliasing);
    quality().setMultisampleCount(samples);
    if (auto index = mapping::indexForSamples(samples))
        show(antiAliasingDropdown, *index);
    else
        warnUnmapped(prefs::antiAliasing, samples);
}

void Settings::showVsync() {
    const int stored = store().getInt(prefs::vsync);
    quality().setVsyncCount(stored);
    show(VsyncDropdown, stored);
}

void Settings::showTextureQuality() {
    const int stored = store().getInt(prefs::textureQuality);
    quality().setTextureMipmapLimit(stored);
    show(textureQualityDropdown, stored);
}

void Settings::showAmbientLight() {
    const float level = store().getFloat(prefs::ambientLight);
    setAmbient(level);
    show(brightnessSlider, level);
}

void Settings::showVolume() {
    const float volume = store().getFloat(prefs::volume);
    setMasterVolume(volume);
    show(volumeSlider, volume);
}

void Settings::showShadowDistance() {
    // Kept as a whole number in the store and widened here for the engine and the slider.
    const float distance = static_cast<float>(store().getInt(prefs::shadowDistance));
    quality().setShadowDistance(distance);
    show(shadowDistanceSlider, distance);
}

void Settings::showShadowCascades() {
    const int stored = store().getInt(prefs::shadowCascades);
    // This mapping returns a plain value and not an optional, so there is no unmapped case to warn
    // about, unlike the projection below.
    quality().setShadowCascades(mapping::cascadesForStored(stored));
    show(shadowCascadesDropdown, stored);
}

void Settings::showShadowProjection() {
    const int stored = store().getInt(prefs::shadowProjection);
    if (auto projection = mapping::projectionForStored(stored))
        quality().setShadowProjection(*projection);
    else
        warnUnmapped(prefs::shadowProjection, stored);
    show(shadowProjectionDropdown, stored);
}

// SetQuality runs the show methods again on each preset change, so without the set the same
// warning would repeat each time. The set is static, so it outlives a single menu and scene.
void Settings::warnUnmapped(std::string_view key, int stored) {
    if (unmappedWarned_.count(key)) return;
    unmappedWarned_.emplace(key);
    engine::logWarn("settings: the stored '{}' {} is none of the menu's choices; the quality preset's setting stays",
                    key, stored);
}

void Settings::setAmbient(float level) {
    // The same level in all three channels gives a neutral grey: 0.5 becomes (0.5, 0.5, 0.5, 1).
    engine::renderSystem(engine()).lighting().ambient = engine::Color{level, level, level, 1};
}

void Settings::setMasterVolume(float volume) {
    // Without an audio system the volume is not applied, but callers still store it and move the
    // slider.
    if (auto* audio = engine().system<engine::AudioSystem>()) audio->setMasterVolume(volume);
}

// Stores the level, sets the preset, then applies the stored details again in that order.
// Brightness, volume and the camera values are not touched.
void Settings::SetQuality(int qualityLevel) {
    store().setInt(prefs::qualityLevel, qualityLevel);
    quality().setPreset(qualityLevel, true);
    // The preset reset every detail: the player's own choices come back on top of it.
    showBlendWeights();
    showAntiAliasing();
    showVsync();
    showTextureQuality();
    showAnisotropicFiltering();
    showShadowDistance();
    showShadowCascades();
    showShadowProjection();
}

// The dropdown index is translated to a sample count before it is stored. An index without a
// mapping writes nothing, and the engine gets the count already in the store.
void Settings::AntiAliasing(int antiAliasingOptions) {
    if (auto samples = mapping::samplesForIndex(antiAliasingOptions))
        store().setInt(prefs::antiAliasing, *samples);
    quality().setMultisampleCount(store().getInt(prefs::antiAliasing));
}

void Settings::VSync(int vsync) {
    store().setInt(prefs::vsync, vsync);
    quality().setVsyncCount(vsync);
}

void Settings::TextureQuality(int textureQuality) {
    store().setInt(prefs::textureQuality, textureQuality);
    quality().setTextureMipmapLimit(textureQuality);
}

// The dropdown's number is stored as it comes, and showBlendWeights maps the same number at the
// next start; only a mapped one changes the engine now.
void Settings::SetBlendWeights(int weights) {
    store().setInt(prefs::blendWeights, weights);
    if (auto bones = mapping::bonesForStored(store().getInt(prefs::blendWeights)))
        quality().setBonesPerVertex(*bones);
}

void Settings::SetAnisotropicFiltering(int Filtering) {
    store().setInt(prefs::anisotropicFiltering, Filtering);
    if (auto mode = mapping::anisotropicForStored(store().getInt(prefs::anisotropicFiltering)))
        quality().setAnisotropic(*mode);
}

// Stores the dropdown's number, not the cascade count, because showShadowCascades maps it again
// when it reads it back.
void Settings::SetShadowCascades(int cascades) {
    store().setInt(prefs::shadowCascades, cascades);
    quality().setShadowCascades(mapping::cascadesForStored(cascades));
}

void Settings::SetShadowProjection(int projection) {
    store().setInt(prefs::shadowProjection, projection);
    if (auto p = mapping::projectionForStored(store().getInt(prefs::shadowProjection)))
        quality().setShadowProjection(*p);
}

// Takes no argument: the level is read from the slider, so the slider must already hold the new
// value when this is called.
void Settings::SetAmbientLight() {
    const float level = valueOf(brightnessSlider);
    setAmbient(level);
    store().setFloat(prefs::ambientLight, level);
}

void Settings::SetVolume() {
    const float volume = valueOf(volumeSlider);
    setMasterVolume(volume);
    store().setFloat(prefs::volume, volume);
}

// Also stores 0, so the next start is silent too; the earlier volume is not kept anywhere here.
void Settings::Mute() {
    setMasterVolume(0);
    store().setFloat(prefs::volume, 0.0f);
    show(volumeSlider, 0.0f);
}

void Settings::SetShadowDistance() {
    const float distance = valueOf(shadowDistanceSlider);
    quality().setShadowDistance(distance);
    // The engine has just received the slider's exact value, while the store gets the whole number
    // that showShadowDistance will apply later.
    store().setInt(prefs::shadowDistance, mapping::storedShadowDistance(distance));
}

namespace {
// Copies one camera slider into the value in use and then into the store, so the two agree. The
// index must lie within the table from cameraValues.
void storeCameraValue(Settings& menu, std::size_t which, engine::PreferencesStore& store) {
    const CameraValue& c = cameraValues()[which];
    *c.value = valueOf(menu.*c.slider);
    store.setFloat(c.key, *c.value);
}
}  // namespace

// The indexes 0 to 3 in these four methods depend on the table's order: move speed, zoom speed,
// mouse sensitivity, clamp angle. A stored move speed of 0 has a side effect, since onFirstActive
// reads it as a fresh store.
void Settings::SetCamMoveSpeed() {
    storeCameraValue(*this, 0, store());
}
void Settings::SetCamZoomSpeed() {
    storeCameraValue(*this, 1, store());
}
void Settings::SetCamMouseSensitivity() {
    storeCameraValue(*this, 2, store());
}
void Settings::SetCamClampAngle() {
    storeCameraValue(*this, 3, store());
}
}  // namespace game::frontend
