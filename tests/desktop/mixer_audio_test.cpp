// Sounds through SDL_mixer on SDL's dummy driver, which plays in real time without a card.
#include "platform/desktop/mixer_audio.hpp"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "engine/audio/audio_clip_info.hpp"
#include "engine/testing/temp_assets.hpp"
#include "platform/desktop/mixer_audio_device.hpp"
#include "tests/desktop/display_fixture.hpp"

namespace {
// A mono 16-bit WAV of `seconds` of a quiet tone.
void writeWav(const std::string& path, double seconds) {
    // The sample count is cut to a whole number: 0.15 seconds give 3307 samples, or 6614 bytes.
    // The sign changes every 25 samples, which makes a square wave of 22050 / 50 = 441 Hz.
    const std::uint32_t rate = 22050;
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::vector<std::int16_t> pcm(samples);
    for (std::uint32_t i = 0; i < samples; ++i)
        pcm[i] = static_cast<std::int16_t>((i / 25 % 2) ? 2000 : -2000);
    std::ofstream f(path, std::ios::binary);
    // Numbers are written as they lie in memory. WAV fields are little-endian, so this holds on
    // little-endian machines.
    const auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    // The size leaves out the first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for the
    // data chunk's header make 36, then two bytes a sample.
    u32(36 + samples * 2);
    f.write("WAVEfmt ", 8);
    // In order: chunk length, PCM, one channel, sample rate, bytes a second, bytes a frame and
    // bits a sample. The last three must agree with 16-bit mono.
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    f.write("data", 4);
    u32(samples * 2);
    f.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(pcm.size() * 2));
}

class MixerDevice : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set before the audio is opened, since SDL reads the driver's name when it starts its
        // audio. The 1 replaces a value already in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        desktop::testing::keepDisplayLibrariesLoaded();
        audio_ = std::make_unique<desktop::MixerAudio>();
        ASSERT_TRUE(audio_->open()) << "SDL's dummy driver always opens";
        writeWav(dir_.dir() + "/beep.wav", 0.15);
        clip_ = engine::readAudioClipInfo(dir_.dir() + "/beep.wav");
        clip_.name = "beep";
    }
    // The device goes before the mixer it plays through, and both before SDL shuts down. Left to
    // the members' destructors, they would be released only after SDL_Quit.
    void TearDown() override {
        device_.reset();
        audio_.reset();
        SDL_Quit();
    }
    // Sleeps so that the driver really plays, then tells the device that the same time has passed.
    // Either one alone would leave the mixer and the device's own clock apart.
    void wait(double seconds) {
        SDL_Delay(static_cast<Uint32>(seconds * 1000));
        device_->advance(seconds);
    }

    engine::testing::TempAssets dir_;
    std::unique_ptr<desktop::MixerAudio> audio_;
    // Made with the fixture, before SetUp opens the mixer, so constructing a device must not need
    // open audio.
    std::unique_ptr<desktop::MixerAudioDevice> device_ = std::make_unique<desktop::MixerAudioDevice>();
    engine::AudioClipInfo clip_;
};

TEST_F(MixerDevice, AClipPlaysToItsEndAndIsLoadedOnce) {
    const auto a = device_->play(clip_, 1, false);
    const auto b = device_->play(clip_, 0.5f, false);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, a);
    EXPECT_TRUE(device_->isPlaying(a));
    // Two sounds with ids of their own share one loaded copy of the file.
    EXPECT_EQ(device_->loadedClips(), 1u);
    wait(0.5);
    EXPECT_FALSE(device_->isPlaying(a));
    EXPECT_FALSE(device_->isPlaying(b));
}

TEST_F(MixerDevice, LoopsGoOnUntilStoppedAndPauseHolds) {
    const auto loop = device_->play(clip_, 1, true);
    wait(0.4);
    EXPECT_TRUE(device_->isPlaying(loop)) << "past the clip's length";
    // After 0.4 seconds the 0.15-second clip is in its third round, so the position has to start
    // again with each round instead of adding up.
    EXPECT_LT(device_->position(loop), clip_.length);
    device_->pause(loop);
    EXPECT_TRUE(device_->isPaused(loop));
    EXPECT_FALSE(device_->isPlaying(loop));
    // Time goes on for the device during the next wait, so an equal position shows that the pause
    // holds the sound's own clock. A paused sound also counts as not playing.
    const double held = device_->position(loop);
    wait(0.1);
    EXPECT_DOUBLE_EQ(device_->position(loop), held);
    device_->resume(loop);
    EXPECT_TRUE(device_->isPlaying(loop));
    device_->stop(loop);
    EXPECT_FALSE(device_->isPlaying(loop));
}

// The mixer volumes of the channels playing, in channel order (0..128).
std::vector<int> mixerVolumes() {
    std::vector<int> out;
    // Passing -1 only asks, in both SDL_mixer calls: the channel count and the volumes stay as
    // they are.
    for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
        if (Mix_Playing(ch)) out.push_back(Mix_Volume(ch, -1));
    return out;
}

// Both sounds loop so that neither ends before its volume is read. A channel gets its sound's
// volume times the master's, out of 128: 1 × 0.5 gives 64 and 0.5 × 0.5 gives 32. Raising the soft
// sound to 1 must still keep the master's half, so it becomes 64 and not 128.
TEST_F(MixerDevice, TheMasterVolumeScalesEveryChannel) {
    device_->play(clip_, 1, true);
    const auto soft = device_->play(clip_, 0.5f, true);
    device_->setMasterVolume(0.5f);
    EXPECT_EQ(mixerVolumes(), (std::vector<int>{MIX_MAX_VOLUME / 2, MIX_MAX_VOLUME / 4}));
    device_->setVolume(soft, 1);
    EXPECT_EQ(mixerVolumes(), (std::vector<int>{MIX_MAX_VOLUME / 2, MIX_MAX_VOLUME / 2}));
    device_->setMasterVolume(0);
    EXPECT_EQ(mixerVolumes(), (std::vector<int>{0, 0}));
}

TEST_F(MixerDevice, AMissingFileIsNotPlayedAndSaysSoOnce) {
    engine::AudioClipInfo gone = clip_;
    gone.name = "gone";
    gone.path = dir_.dir() + "/gone.wav";
    // An id of 0 means nothing was played. The second call covers a clip that has failed before,
    // and asking about id 0 afterwards must answer no.
    EXPECT_EQ(device_->play(gone, 1, false), 0u);
    EXPECT_EQ(device_->play(gone, 1, false), 0u);
    EXPECT_FALSE(device_->isPlaying(0));
}
}  // namespace
