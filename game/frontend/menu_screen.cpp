/*
 * Resets the shared engine state when a screen is created, then answers each frame's question of
 * which object was tapped. The tap goes from screen point to ray to physics hit, and a failure at
 * any stage ends the search with nullptr.
 */
#include "game/frontend/menu_screen.hpp"

#include "engine/audio/audio_system.hpp"
#include "engine/render/render_system.hpp"
#include "game/common/pref_keys.hpp"
#include "game/frontend/scene_change.hpp"

namespace game::frontend {
void MenuScreen::onCreate() {
    engine().setTimeScale(1);
    if (auto* audio = engine().system<engine::AudioSystem>()) audio->setMasterVolume(1);
    objectTapped = {};
    engine().preferences().setInt(prefs::soundEnabled, 1);
}

void MenuScreen::onFirstActive() {
    if (auto* render = engine().system<engine::RenderSystem>())
        render->screen().setSleepTimeout(engine::SleepTimeout::never);
}

void MenuScreen::playSfx(const engine::AudioClipRef& sfx) {
    frontend::playSfx(object(), sfx);
}

const std::string* MenuScreen::resolveTap() {
    const auto point = tapPoint(engine().input());
    if (!point) return nullptr;
    const auto through = rayThrough(engine(), *point);
    if (!through) return nullptr;
    ray = *through;
    const auto hit = castMenuRay(engine(), ray);
    if (!hit) return nullptr;
    // Reached after a hit, so a miss keeps the former hitInfo and objectTapped although ray may
    // already hold the new cast.
    hitInfo = *hit;
    objectTapped = hit->object;
    return objectTapped ? &objectTapped->name() : nullptr;
}

bool MenuScreen::backKeyHeld() const {
    return engine().input().keyHeld(engine::backKey);
}
}  // namespace game::frontend
