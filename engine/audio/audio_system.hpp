#pragma once
// The audio service: the device sounds are played on, the clips, and the master volume.
// At the start of each frame it moves the device's clock on by the real time that passed;
// in the motion phase it forwards the volume changes of playing sources.
#include <memory>

#include "engine/audio/audio_clip_library.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/core/engine_system.hpp"

namespace engine {
class AudioSystem : public EngineSystem {
  public:
    // Without a device, a NullAudioDevice.
    explicit AudioSystem(std::unique_ptr<AudioDevice> device = nullptr);

    void runPhase(FramePhase phase, Engine& engine) override;

    AudioDevice& device() { return *device_; }
    // For the front end at start-up; sounds playing on the old device are dropped.
    void setDevice(std::unique_ptr<AudioDevice> device);
    AudioClipLibrary& clips() { return clips_; }

    // How loud everything is, music included: 0 (silent) to 1.
    void setMasterVolume(float volume);
    float masterVolume() const { return masterVolume_; }

  private:
    std::unique_ptr<AudioDevice> device_;
    AudioClipLibrary clips_;
    float masterVolume_ = 1;
};
}  // namespace engine
