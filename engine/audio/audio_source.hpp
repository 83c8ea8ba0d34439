#pragma once
// The audio source component: one clip at a time on the audio device, at its own volume times
// the master volume. It plays on start (whenever it becomes active and enabled) when asked to,
// and stops when disabled, deactivated or removed. Sounds run on real time: pausing the game
// (time scale 0) does not pause them.
#include "engine/audio/audio_device.hpp"
#include "engine/core/asset_ref.hpp"
#include "engine/core/component.hpp"

namespace engine {
class AudioSystem;

class AudioSource : public Component {
  public:
    AudioClipRef clip;
    bool playOnStart = true;
    bool loop = false;  // read when play starts
    float volume = 1;   // 0 to 1; a change reaches a playing sound within the frame

    AudioSource() = default;
    AudioSource(const AudioSource& o)
        : Component(o), clip(o.clip), playOnStart(o.playOnStart), loop(o.loop), volume(o.volume) {}

    // Plays `clip` from its start, cutting off what this source was playing. Does nothing on a
    // source that is disabled or inactive, or without a readable clip.
    void play();
    void stop();
    void pause();
    void resume();
    bool isPlaying() const;
    bool isPaused() const;
    // Seconds into the sound being played (0 when none).
    double time() const;
    // Changing the clip does not touch the sound already playing; the next play uses it.
    void setClip(AudioClipRef c) { clip = std::move(c); }
    // Length of the current clip in seconds (0 when it cannot be read).
    double clipLength() const;

    // The service forwards a changed volume to the device.
    void syncVolume();

    void onActivationChanged(bool activeAndEnabled) override;
    void onDetach() override;

  private:
    AudioSystem* service() const;
    AudioChannel channel_ = 0;
    float sentVolume_ = 1;
};
}  // namespace engine
