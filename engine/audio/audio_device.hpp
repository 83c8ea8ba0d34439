#pragma once
// Where sounds are heard. The desktop front end plays them through SDL_mixer; headless runs use
// the NullAudioDevice, which hears nothing but keeps the same account of what is playing.
#include <cstdint>

#include "engine/audio/audio_clip_info.hpp"

namespace engine {
// A playing sound; 0 is none.
using AudioChannel = std::uint32_t;

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    // Starts a clip from its beginning; 0 when it cannot be played.
    virtual AudioChannel play(const AudioClipInfo& clip, float volume, bool loop) = 0;
    virtual void stop(AudioChannel channel) = 0;
    virtual void pause(AudioChannel channel) = 0;
    virtual void resume(AudioChannel channel) = 0;
    virtual void setVolume(AudioChannel channel, float volume) = 0;
    // Scales every channel, 0 (silent) to 1.
    virtual void setMasterVolume(float volume) = 0;
    // Started, not paused, not yet at its end (a looping channel never ends).
    virtual bool isPlaying(AudioChannel channel) const = 0;
    virtual bool isPaused(AudioChannel channel) const = 0;
    // Seconds into the clip.
    virtual double position(AudioChannel channel) const = 0;
    // Real seconds since the last call, once a frame; a device with its own clock ignores it.
    virtual void advance(double /*realSeconds*/) {}
};
}  // namespace engine
