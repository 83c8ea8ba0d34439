/*
 * Each playing or paused sound is a Voice in a vector, and advance() moves their positions on. A
 * voice leaves the vector when it is stopped or reaches its end, so being found there means it has
 * not ended. Calls on an unknown channel change nothing, and queries then answer false or 0.
 */
#include "engine/audio/null_audio_device.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
AudioChannel NullAudioDevice::play(const AudioClipInfo& clip, float volume, bool loop) {
    // A looping voice of length 0 would never be erased and its fmod by zero would give NaN.
    if (clip.length <= 0) return 0;
    // Counting up before use makes the first channel 1 and leaves 0 to mean none.
    voices_.push_back({++next_, clip.length, 0, volume, loop});
    return next_;
}

NullAudioDevice::Voice* NullAudioDevice::find(AudioChannel channel) {
    for (Voice& v : voices_)
        if (v.channel == channel) return &v;
    return nullptr;
}

const NullAudioDevice::Voice* NullAudioDevice::find(AudioChannel channel) const {
    return const_cast<NullAudioDevice*>(this)->find(channel);
}

void NullAudioDevice::stop(AudioChannel channel) {
    std::erase_if(voices_, [channel](const Voice& v) { return v.channel == channel; });
}

void NullAudioDevice::pause(AudioChannel channel) {
    if (Voice* v = find(channel)) v->paused = true;
}

void NullAudioDevice::resume(AudioChannel channel) {
    if (Voice* v = find(channel)) v->paused = false;
}

void NullAudioDevice::setVolume(AudioChannel channel, float volume) {
    if (Voice* v = find(channel)) v->volume = volume;
}

bool NullAudioDevice::isPlaying(AudioChannel channel) const {
    const Voice* v = find(channel);
    return v && !v->paused;
}

bool NullAudioDevice::isPaused(AudioChannel channel) const {
    const Voice* v = find(channel);
    return v && v->paused;
}

double NullAudioDevice::position(AudioChannel channel) const {
    const Voice* v = find(channel);
    return v ? v->position : 0.0;
}

float NullAudioDevice::audibleVolume(AudioChannel channel) const {
    const Voice* v = find(channel);
    return v && !v->paused ? v->volume * masterVolume_ : 0.0f;
}

void NullAudioDevice::advance(double realSeconds) {
    for (Voice& v : voices_)
        if (!v.paused) v.position += realSeconds;
    // Loops are spared here and wrapped below: at length 0.5, a position of 2.1 becomes 0.1,
    // however many rounds one step covers.
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.position >= v.length; });
    for (Voice& v : voices_)
        if (v.loop) v.position = std::fmod(v.position, v.length);
}
}  // namespace engine
