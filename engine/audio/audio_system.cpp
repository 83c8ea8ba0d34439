/*
 * The system owns the device and clips and does its work in two phases of the frame: the clock
 * moves in the events phase, and volumes are sent in the motion phase.
 */
#include "engine/audio/audio_system.hpp"

#include <algorithm>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/null_audio_device.hpp"
#include "engine/core/engine.hpp"

namespace engine {
AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device) {
    setDevice(std::move(device));
}

void AudioSystem::setDevice(std::unique_ptr<AudioDevice> device) {
    device_ = device ? std::move(device) : std::make_unique<NullAudioDevice>();
    // A new device knows nothing of the volume set earlier, so it is told at once.
    device_->setMasterVolume(masterVolume_);
}

void AudioSystem::setMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    device_->setMasterVolume(masterVolume_);
}

void AudioSystem::runPhase(FramePhase phase, Engine& engine) {
    if (phase == FramePhase::events) {
        // Unscaled time keeps sounds running at time scale 0.
        device_->advance(engine.time().unscaledDelta);
    } else if (phase == FramePhase::motion) {
        for (Component* c : engine.objects().findAllOfType(typeId<AudioSource>()))
            static_cast<AudioSource*>(c)->syncVolume();
    }
}
}  // namespace engine
