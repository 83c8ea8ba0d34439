/*
 * The device is tested alone, without an engine: each test plays a made-up clip, moves the clock
 * by calling advance() itself and reads the channel's state back.
 */
#include "engine/audio/null_audio_device.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {
// Only the length matters to the NullAudioDevice; no file stands behind the clip.
AudioClipInfo clipOf(double seconds) {
    AudioClipInfo c;
    c.name = "tone";
    c.length = seconds;
    c.channels = 1;
    c.sampleRate = 22050;
    return c;
}

TEST(NullAudioDevice, AChannelEndsWithItsClip) {
    NullAudioDevice device;
    const AudioChannel ch = device.play(clipOf(1.0), 1, false);
    device.advance(0.6);
    EXPECT_TRUE(device.isPlaying(ch));
    EXPECT_NEAR(device.position(ch), 0.6, 1e-9);
    // This brings the position to exactly 1.0, which already counts as the end.
    device.advance(0.4);
    EXPECT_FALSE(device.isPlaying(ch));
    EXPECT_EQ(device.channelCount(), 0u);
}

TEST(NullAudioDevice, ALoopWrapsRoundAndNeverEnds) {
    NullAudioDevice device;
    const AudioChannel ch = device.play(clipOf(1.0), 1, true);
    // One step covers two whole rounds and leaves 0.25 s of the third.
    device.advance(2.25);
    EXPECT_TRUE(device.isPlaying(ch));
    EXPECT_NEAR(device.position(ch), 0.25, 1e-9);
}

TEST(NullAudioDevice, APausedChannelHoldsItsPlace) {
    NullAudioDevice device;
    const AudioChannel ch = device.play(clipOf(1.0), 1, false);
    device.advance(0.3);
    device.pause(ch);
    // Five seconds would end the 1 s clip if pausing did not hold its clock.
    device.advance(5);
    EXPECT_FALSE(device.isPlaying(ch));
    EXPECT_TRUE(device.isPaused(ch));
    device.resume(ch);
    EXPECT_NEAR(device.position(ch), 0.3, 1e-9);
    EXPECT_TRUE(device.isPlaying(ch));
}

TEST(NullAudioDevice, HeardVolumeIsTheChannelsTimesTheMaster) {
    NullAudioDevice device;
    const AudioChannel ch = device.play(clipOf(1.0), 0.5f, false);
    device.setMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(device.audibleVolume(ch), 0.25f);
    device.stop(ch);
    EXPECT_FLOAT_EQ(device.audibleVolume(ch), 0.0f);
}

TEST(NullAudioDevice, AnEmptyClipGetsNoChannel) {
    NullAudioDevice device;
    // Looping is on to show that it does not rescue a clip of length 0.
    EXPECT_EQ(device.play(clipOf(0), 1, true), 0u);
}
}  // namespace
}  // namespace engine
