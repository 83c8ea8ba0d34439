/*
 * Creates one lasting music object per run and keeps its source enabled. A class-wide flag, not a
 * search of the scene, tells later starters that the music exists.
 */
#include "game/frontend/music_player.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"

namespace game::frontend {
void musicPlayerAlwaysAlive::resetClassWide() { initFirstInstance = false; }

void musicPlayerAlwaysAlive::describe(engine::Registry& registry) {
    registry.add<musicPlayerAlwaysAlive>("musicPlayerAlwaysAlive")
        .field("musicPlayerObject", &musicPlayerAlwaysAlive::musicPlayerObject);
}

void musicPlayerAlwaysAlive::onCreate() {
    if (initFirstInstance) return;
    // Returns before the flag is set, so a starter without a template does not use up the single
    // chance.
    if (!musicPlayerObject) {
        engine::logWarn("music starter '{}' names no music template; no music", object().name());
        return;
    }
    initFirstInstance = true;
    engine::SceneObject& music = engine().place(musicPlayerObject, object().position(), object().rotation());
    music.setName(musicObjectName);
    // Without this the music would end with the scene that created it, and the flag would stop
    // another from being made.
    music.setKeepAcrossScenes(true);
}

void musicPlayer::describe(engine::Registry& registry) {
    registry.add<musicPlayer>("musicPlayer");
}

void musicPlayer::tick() {
    if (auto* source = object().get<engine::AudioSource>(); source && !source->enabled()) source->setEnabled(true);
}
}  // namespace game::frontend
