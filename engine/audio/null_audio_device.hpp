#pragma once
// The headless audio device: plays nothing, but runs each channel's clock on real (unscaled)
// time, as a sound card would, so that "is playing" ends with the clip and loops go on.
#include <vector>

#include "engine/audio/audio_device.hpp"

namespace engine {
class NullAudioDevice : public AudioDevice {
  public:
    AudioChannel play(const AudioClipInfo& clip, float volume, bool loop) override;
    void stop(AudioChannel channel) override;
    void pause(AudioChannel channel) override;
    void resume(AudioChannel channel) override;
    void setVolume(AudioChannel channel, float volume) override;
    void setMasterVolume(float volume) override { masterVolume_ = volume; }
    bool isPlaying(AudioChannel channel) const override;
    bool isPaused(AudioChannel channel) const override;
    double position(AudioChannel channel) const override;
    void advance(double realSeconds) override;

    float masterVolume() const { return masterVolume_; }
    // The volume a channel would be heard at (its own times the master volume); 0 when stopped.
    float audibleVolume(AudioChannel channel) const;
    std::size_t channelCount() const { return voices_.size(); }

  private:
    struct Voice {
        AudioChannel channel;
        double length;
        double position = 0;
        float volume;
        bool loop;
        bool paused = false;
    };
    Voice* find(AudioChannel channel);
    const Voice* find(AudioChannel channel) const;

    std::vector<Voice> voices_;
    AudioChannel next_ = 0;
    float masterVolume_ = 1;
};
}  // namespace engine
