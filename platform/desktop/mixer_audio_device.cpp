/*
 * Plays clips on SDL_mixer channels and gives each started sound its own number. play() loads the
 * clip through a cache, takes a channel and records a voice at that channel's index; the other
 * calls find the channel again by searching for the number. A number whose voice has ended or been
 * replaced is no longer found, so a late call cannot touch the channel's next sound. advance()
 * must be called regularly, since it moves positions on and retires ended voices.
 */
#include "platform/desktop/mixer_audio_device.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"

namespace desktop {
MixerAudioDevice::~MixerAudioDevice() {
    // Channels are halted first so that none is still playing a chunk when it is freed.
    Mix_HaltChannel(-1);
    for (auto& [path, c] : chunks_)
        if (c) Mix_FreeChunk(c);
}

Mix_Chunk* MixerAudioDevice::chunk(const engine::AudioClipInfo& clip) {
    const std::string key = clip.path.string();
    if (auto it = chunks_.find(key); it != chunks_.end()) return it->second;
    Mix_Chunk* loaded = Mix_LoadWAV(key.c_str());
    if (!loaded) engine::logError("sound '{}' cannot be played: {}", clip.name, Mix_GetError());
    chunks_.emplace(key, loaded);  // a failure is remembered too: one log line per clip
    return loaded;
}

int MixerAudioDevice::mixerChannel(engine::AudioChannel id) const {
    // 0 marks a free voice, so without this check it would match the first unused entry.
    if (id == 0) return -1;
    for (std::size_t i = 0; i < voices_.size(); ++i)
        if (voices_[i].id == id) return static_cast<int>(i);
    return -1;
}

void MixerAudioDevice::applyVolume(int ch) {
    const float v = std::clamp(voices_[static_cast<std::size_t>(ch)].volume * master_, 0.0f, 1.0f);
    // With volume 0.5 and master 0.5 the product is 0.25, which is 32 of the mixer's 128 steps.
    Mix_Volume(ch, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

engine::AudioChannel MixerAudioDevice::play(const engine::AudioClipInfo& clip, float volume, bool loop) {
    Mix_Chunk* c = chunk(clip);
    if (!c) return 0;
    int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (ch < 0) {  // every channel busy: make room for more
        // An argument of -1 only asks for the current count, so this doubles it, for example from
        // 32 to 64, without stopping sounds already playing.
        Mix_AllocateChannels(Mix_AllocateChannels(-1) * 2);
        ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    }
    if (ch < 0) return 0;
    if (voices_.size() <= static_cast<std::size_t>(ch)) voices_.resize(static_cast<std::size_t>(ch) + 1);
    // Numbers are counted up before use, so the first is 1 and 0 stays free to mean failure.
    // Overwriting the entry also drops an ended sound that advance() has not yet retired.
    voices_[static_cast<std::size_t>(ch)] = {++next_, volume, clip.length, 0, loop, false};
    // A mixer channel keeps the volume of its previous sound, so it is set for every new one,
    // after the voice it is computed from is stored.
    applyVolume(ch);
    return next_;
}

void MixerAudioDevice::stop(engine::AudioChannel id) {
    const int ch = mixerChannel(id);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    voices_[static_cast<std::size_t>(ch)].id = 0;
}

void MixerAudioDevice::pause(engine::AudioChannel id) {
    const int ch = mixerChannel(id);
    if (ch < 0 || !Mix_Playing(ch)) return;
    Mix_Pause(ch);
    voices_[static_cast<std::size_t>(ch)].paused = true;
}

void MixerAudioDevice::resume(engine::AudioChannel id) {
    const int ch = mixerChannel(id);
    if (ch < 0) return;
    Mix_Resume(ch);
    voices_[static_cast<std::size_t>(ch)].paused = false;
}

void MixerAudioDevice::setVolume(engine::AudioChannel id, float volume) {
    const int ch = mixerChannel(id);
    if (ch < 0) return;
    voices_[static_cast<std::size_t>(ch)].volume = volume;
    applyVolume(ch);
}

void MixerAudioDevice::setMasterVolume(float volume) {
    master_ = std::clamp(volume, 0.0f, 1.0f);
    // Free channels are skipped; play() applies the master volume when they are next used.
    for (std::size_t ch = 0; ch < voices_.size(); ++ch)
        if (voices_[ch].id) applyVolume(static_cast<int>(ch));
}

bool MixerAudioDevice::isPlaying(engine::AudioChannel id) const {
    const int ch = mixerChannel(id);
    // Mix_Playing() also reports paused channels as playing, so the voice's own flag tells the two
    // apart.
    return ch >= 0 && Mix_Playing(ch) && !voices_[static_cast<std::size_t>(ch)].paused;
}

bool MixerAudioDevice::isPaused(engine::AudioChannel id) const {
    const int ch = mixerChannel(id);
    return ch >= 0 && Mix_Playing(ch) && voices_[static_cast<std::size_t>(ch)].paused;
}

// SDL_mixer does not tell how far a channel is: the position follows the real time that passed.
double MixerAudioDevice::position(engine::AudioChannel id) const {
    const int ch = mixerChannel(id);
    if (ch < 0) return 0;
    const Voice& v = voices_[static_cast<std::size_t>(ch)];
    // Without a known length there is nothing to wrap or limit the time by.
    if (v.length <= 0) return v.position;
    // After 7.5 s of a 3 s clip, a loop is at 1.5 and a single run stays at 3.
    return v.loop ? std::fmod(v.position, v.length) : std::min(v.position, v.length);
}

void MixerAudioDevice::advance(double realSeconds) {
    for (std::size_t ch = 0; ch < voices_.size(); ++ch) {
        Voice& v = voices_[ch];
        if (!v.id) continue;
        // A paused channel still counts as playing here, so pausing does not retire a voice.
        if (!Mix_Playing(static_cast<int>(ch))) {
            v.id = 0;  // ended: the mixer may give the channel to the next sound
            continue;
        }
        if (!v.paused) v.position += realSeconds;
    }
}
}  // namespace desktop
