/*
 * AudioSource is tested in a small world whose AudioSystem runs on a NullAudioDevice, so nothing
 * is heard and time moves only when the test steps the world. The fixture writes scenes and a
 * template, copies two real sounds and installs the audio service; makeSource then puts a live
 * source into the world. Tests drive the source and look at the result through its own methods or
 * through the device's channel count and volumes. Expected times carry a tolerance because
 * stepping goes by whole frames.
 */
#include "engine/audio/audio_source.hpp"

#include <gtest/gtest.h>

#include "engine/audio/audio_system.hpp"
#include "engine/audio/audio_types.hpp"
#include "engine/audio/null_audio_device.hpp"
#include "engine/testing/temp_assets.hpp"
#include "engine/testing/test_world.hpp"

namespace engine {
using testing::TempAssets;
using testing::TestWorld;

namespace {
const std::filesystem::path committedSounds =
    std::filesystem::path(SANDKEEP_SOURCE_DIR) / "assets" / "sounds";

// A world on a throw-away assets folder holding two of the game's sounds: "death" (0.5 s) and
// "music" (a 16 s loop), and two scenes to move between.
class Audio : public ::testing::Test {
  protected:
    Audio() {
        assets.write("scenes/menu.json", R"({"objects": [{"name": "Title"}]})");
        assets.write("scenes/battle.json", R"({"objects": [{"name": "Ground"}]})");
        // playOnStart is left out here on purpose: the tests that place this template rely on its
        // default of true.
        assets.write("templates/Music.json", R"({"name": "Music", "keep": true,
            "components": [{"type": "AudioSource", "clip": "music", "loop": true, "volume": 0.8}]})");
        std::filesystem::create_directories(std::filesystem::path(assets.dir()) / "sounds");
        // The sounds must be in place before a source asks for them, since the library also
        // remembers a clip it failed to find.
        for (const char* f : {"death.wav", "music.ogg"})
            std::filesystem::copy_file(committedSounds / f,
                                       std::filesystem::path(assets.dir()) / "sounds" / f);
        world = std::make_unique<TestWorld>(registerAudioTypes,
                                            testing::TestWorldOptions{.assetsDir = assets.dir()});
        installAudio(world->engine());
    }

    AudioSystem& audio() { return *world->engine().system<AudioSystem>(); }
    // The cast holds because these tests put no other kind of device into the system.
    NullAudioDevice& device() { return static_cast<NullAudioDevice&>(audio().device()); }

    // The fields are set on a prototype and copied from there, so that playOnStart already has its
    // final value when the copy becomes active. Set on a live source, false would come too late to
    // keep the default from playing. The prototype is removed afterwards and only the copy stays.
    AudioSource& makeSource(const char* clip, bool playOnStart = false, bool loop = false) {
        SceneObject& proto = world->objects().createPrototype("Speaker");
        auto& s = proto.add<AudioSource>();
        s.clip = AudioClipRef{clip};
        s.playOnStart = playOnStart;
        s.loop = loop;
        SceneObject& live = world->objects().copy(proto);
        world->objects().removeNow(proto);
        return *live.get<AudioSource>();
    }

    TempAssets assets;
    std::unique_ptr<TestWorld> world;
};

TEST_F(Audio, AClipPlaysForItsLengthThenStops) {
    AudioSource& s = makeSource("death");
    EXPECT_DOUBLE_EQ(s.clipLength(), 0.5);
    s.play();
    world->stepSeconds(0.25f);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.25, 0.02);
    // 0.25 s and 0.3 s make 0.55 s, past the clip's 0.5 s.
    world->stepSeconds(0.3f);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0);
}

TEST_F(Audio, ALoopKeepsPlaying) {
    AudioSource& s = makeSource("death", false, true);
    s.play();
    world->stepSeconds(2.1f);
    EXPECT_TRUE(s.isPlaying());
    // 2.1 s is four rounds of 0.5 s and 0.1 s into the fifth.
    EXPECT_NEAR(s.time(), 0.1, 0.02);
}

TEST_F(Audio, PlayOnStartPlaysWhenTheSourceJoinsTheScene) {
    AudioSource& starts = makeSource("death", true);
    AudioSource& waits = makeSource("death", false);
    EXPECT_TRUE(starts.isPlaying());
    EXPECT_FALSE(waits.isPlaying());
    SceneObject& music = world->engine().place("Music", {0, 0, 0}, Quat{1, 0, 0, 0});
    EXPECT_TRUE(music.get<AudioSource>()->isPlaying());  // playOnStart is on unless data says otherwise
}

TEST_F(Audio, SoundsRunOnRealTimeWhileTheGameIsPaused) {
    AudioSource& s = makeSource("death");
    s.play();
    world->engine().setTimeScale(0);
    world->stepSeconds(0.6f);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(Audio, TheMasterVolumeReachesTheDevice) {
    AudioSource& s = makeSource("death", false, true);
    s.volume = 0.5f;
    s.play();
    audio().setMasterVolume(0.25f);
    EXPECT_FLOAT_EQ(device().masterVolume(), 0.25f);
    // Channel 1 is the first number a new NullAudioDevice gives out, and this source made the only
    // play call. 0.5 times 0.25 is 0.125.
    EXPECT_FLOAT_EQ(device().audibleVolume(1), 0.125f);
    audio().setMasterVolume(3);
    EXPECT_FLOAT_EQ(audio().masterVolume(), 1.0f);
    audio().setMasterVolume(0);
    // A device put in later starts at the master volume in force.
    audio().setDevice(std::make_unique<NullAudioDevice>());
    EXPECT_FLOAT_EQ(device().masterVolume(), 0.0f);
}

TEST_F(Audio, AVolumeChangeReachesThePlayingSoundWithinTheFrame) {
    AudioSource& s = makeSource("death", false, true);
    s.play();
    s.volume = 0.3f;
    // A frame has to run, as the new volume is sent in the motion phase and not on assignment.
    world->step();
    EXPECT_FLOAT_EQ(device().audibleVolume(1), 0.3f);
}

TEST_F(Audio, PauseHoldsThePlaceAndResumeGoesOn) {
    AudioSource& s = makeSource("death");
    s.play();
    world->stepSeconds(0.2f);
    s.pause();
    // Twice the clip's length: had the clock run on, the sound would be over.
    world->stepSeconds(1);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.isPaused());
    s.resume();
    world->stepSeconds(0.2f);
    EXPECT_TRUE(s.isPlaying());
    // 0.2 s before the pause and 0.2 s after it; the second in between does not count.
    EXPECT_NEAR(s.time(), 0.4, 0.02);
}

TEST_F(Audio, DisablingStopsAndEnablingPlaysOnStartAgain) {
    AudioSource& s = makeSource("death", true, true);
    world->stepSeconds(0.2f);
    s.setEnabled(true);  // already enabled: the music object does this every frame; nothing restarts
    EXPECT_NEAR(s.time(), 0.2, 0.02);
    s.setEnabled(false);
    EXPECT_FALSE(s.isPlaying());
    s.play();  // a disabled source stays silent
    EXPECT_FALSE(s.isPlaying());
    s.setEnabled(true);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0);
}

TEST_F(Audio, ANewClipWaitsForTheNextPlay) {
    AudioSource& s = makeSource("death");
    s.play();
    world->stepSeconds(0.2f);
    s.setClip(AudioClipRef{"music"});
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.2, 0.02);
    s.play();
    world->stepSeconds(1);
    EXPECT_TRUE(s.isPlaying());  // the 16 s music, not the 0.5 s death sound
    // The death sound's channel was stopped by the second play, not left running beside the music.
    EXPECT_EQ(device().channelCount(), 1u);
}

TEST_F(Audio, AMissingClipPlaysNothing) {
    AudioSource& s = makeSource("trumpet");
    s.play();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.clipLength(), 0.0);
}

TEST_F(Audio, RemovingTheObjectStopsItsSound) {
    AudioSource& s = makeSource("death", true, true);
    world->objects().removeNow(s.object());
    // The sound loops, so the device would never drop the channel by itself; only the source's
    // stop on removal can bring the count to 0.
    EXPECT_EQ(device().channelCount(), 0u);
}

TEST_F(Audio, KeptMusicPlaysOnThroughSceneChanges) {
    world->engine().loadSceneNow("menu");
    AudioSource& music = *world->engine().place("Music", {0, 0, 0}, Quat{1, 0, 0, 0}).get<AudioSource>();
    world->stepSeconds(1);
    // The template's keep flag is what carries the object, and so its channel, over this load.
    world->engine().loadSceneNow("battle");
    world->stepSeconds(1);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_NEAR(music.time(), 2.0, 0.05);
}
}  // namespace
}  // namespace engine
