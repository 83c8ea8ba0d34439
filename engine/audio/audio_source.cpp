/*
 * An AudioSource keeps one channel number, 0 for none, and turns its own calls into calls on the
 * AudioSystem's device. The system is looked up afresh each time through service(), and without
 * one the calls have no effect on any device. Activation starts the sound, while deactivation and
 * detaching end it through stop().
 */
#include "engine/audio/audio_source.hpp"

#include <algorithm>

#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace engine {
AudioSystem* AudioSource::service() const {
    if (!live()) return nullptr;
    return engine().system<AudioSystem>();
}

void AudioSource::play() {
    AudioSystem* audio = service();
    if (!audio || !isActiveAndEnabled()) return;
    // This comes before the clip is looked at, so playing an empty or unreadable clip still
    // silences the old sound.
    stop();
    if (clip.empty()) return;
    const AudioClipInfo* info = audio->clips().get(engine().assets(), clip.name);
    if (!info) return;
    // Remembering the clamped value keeps syncVolume from sending it again: a volume of 3 is sent
    // once, as 1.
    sentVolume_ = std::clamp(volume, 0.0f, 1.0f);
    channel_ = audio->device().play(*info, sentVolume_, loop);
}

void AudioSource::stop() {
    if (channel_ == 0) return;
    if (AudioSystem* audio = service()) audio->device().stop(channel_);
    channel_ = 0;
}

void AudioSource::pause() {
    if (AudioSystem* audio = service(); audio && channel_) audio->device().pause(channel_);
}

void AudioSource::resume() {
    if (AudioSystem* audio = service(); audio && channel_) audio->device().resume(channel_);
}

bool AudioSource::isPlaying() const {
    AudioSystem* audio = service();
    // channel_ keeps its number when a clip runs out by itself, so the device has to be asked.
    return audio && channel_ && audio->device().isPlaying(channel_);
}

bool AudioSource::isPaused() const {
    AudioSystem* audio = service();
    return audio && channel_ && audio->device().isPaused(channel_);
}

double AudioSource::time() const {
    AudioSystem* audio = service();
    return audio && channel_ ? audio->device().position(channel_) : 0.0;
}

double AudioSource::clipLength() const {
    AudioSystem* audio = service();
    if (!audio || clip.empty()) return 0;
    const AudioClipInfo* info = audio->clips().get(engine().assets(), clip.name);
    return info ? info->length : 0;
}

void AudioSource::syncVolume() {
    const float v = std::clamp(volume, 0.0f, 1.0f);
    if (channel_ == 0 || v == sentVolume_) return;
    sentVolume_ = v;
    if (AudioSystem* audio = service()) audio->device().setVolume(channel_, v);
}

void AudioSource::onActivationChanged(bool activeAndEnabled) {
    if (!activeAndEnabled) return stop();
    if (playOnStart) play();
}

void AudioSource::onDetach() {
    stop();
}
}  // namespace engine
