#pragma once
// The engine's audio device on SDL_mixer: each playing sound on a mixer channel, each clip
// decoded once and kept, every channel's volume scaled by the master volume.
#include <SDL2/SDL_mixer.h>

#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_device.hpp"

namespace desktop {
class MixerAudioDevice : public engine::AudioDevice {
  public:
    // The mixer must be open (MixerAudio) for the device's whole life.
    MixerAudioDevice() = default;
    ~MixerAudioDevice() override;
    MixerAudioDevice(const MixerAudioDevice&) = delete;
    MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

    engine::AudioChannel play(const engine::AudioClipInfo& clip, float volume, bool loop) override;
    void stop(engine::AudioChannel channel) override;
    void pause(engine::AudioChannel channel) override;
    void resume(engine::AudioChannel channel) override;
    void setVolume(engine::AudioChannel channel, float volume) override;
    void setMasterVolume(float volume) override;
    bool isPlaying(engine::AudioChannel channel) const override;
    bool isPaused(engine::AudioChannel channel) const override;
    double position(engine::AudioChannel channel) const override;
    void advance(double realSeconds) override;

    std::size_t loadedClips() const { return chunks_.size(); }

  private:
    // What a mixer channel is playing for us. A channel is reused once its sound ends, so a
    // sound is known by its number, never by the mixer channel alone.
    struct Voice {
        engine::AudioChannel id = 0;
        float volume = 1;
        double length = 0;
        double position = 0;  // seconds, moved on by advance()
        bool loop = false;
        bool paused = false;
    };
    Mix_Chunk* chunk(const engine::AudioClipInfo& clip);
    int mixerChannel(engine::AudioChannel id) const;
    void applyVolume(int mixerChannel);

    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<Voice> voices_;  // by mixer channel
    engine::AudioChannel next_ = 0;
    float master_ = 1;
};
}  // namespace desktop
