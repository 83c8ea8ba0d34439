/*
 * Two start-up steps live here: registering AudioSource with its data fields and callable
 * operations, and giving the engine its audio service.
 */
#include "engine/audio/audio_types.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"

namespace engine {
void registerAudioTypes(Registry& registry) {
    // These strings are the names data files use, as in a template's "clip" entry, so renaming one
    // breaks existing data.
    registry.add<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("playOnStart", &AudioSource::playOnStart)
        .field("loop", &AudioSource::loop)
        .field("volume", &AudioSource::volume)
        .op("play", &AudioSource::play)
        .op("stop", &AudioSource::stop)
        .op("pause", &AudioSource::pause)
        .op("resume", &AudioSource::resume);
}

void installAudio(Engine& engine, std::unique_ptr<AudioDevice> device) {
    // Calling again without a device leaves the present one, and its sounds, alone.
    if (auto* audio = engine.system<AudioSystem>()) {
        if (device) audio->setDevice(std::move(device));
        return;
    }
    engine.addSystem<AudioSystem>(std::move(device));
}
}  // namespace engine
