/*
 * The tests run real game sounds and small files written on the spot through the three ways of
 * reading them. readAudioClipInfo is tried on single files, AudioClipLibrary on lookups by name,
 * and checkSoundFiles on a whole catalog, where it decodes each file and returns a message for a
 * bad one. The committed sounds are found through SANDKEEP_SOURCE_DIR, so the build has to define
 * it.
 */
#include "engine/audio/audio_clip_info.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/audio/audio_clip_library.hpp"
#include "engine/audio/sound_check.hpp"
#include "engine/core/asset_catalog.hpp"
#include "engine/testing/temp_assets.hpp"

namespace engine {
namespace {
const std::filesystem::path soundsDir = std::filesystem::path(SANDKEEP_SOURCE_DIR) / "assets" / "sounds";

struct CommittedClip {
    const char* file;
    AudioFileFormat format;
    double length;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter; without it
// a failure would print the struct's raw bytes.
void PrintTo(const CommittedClip& c, std::ostream* out) { *out << c.file << ", " << c.length << " s"; }

class CommittedSounds : public ::testing::TestWithParam<CommittedClip> {};

TEST_P(CommittedSounds, HaveTheFormatAndLengthTheGameExpects) {
    const CommittedClip& c = GetParam();
    const AudioClipInfo info = readAudioClipInfo(soundsDir / c.file);
    EXPECT_EQ(info.format, c.format);
    // 0.25 s is 5512.5 samples at 22050 Hz, so arrow.wav cannot be exactly that long and a test
    // for equality would be too strict.
    EXPECT_NEAR(info.length, c.length, 1.0 / 22050);  // within one sample
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.sampleRate, 22050);
}

// The last argument names each case by the file's stem, sword_hit for sword_hit.wav. GoogleTest
// takes only letters, digits and underscores there and wants each name once, so two files
// differing only in extension would clash.
INSTANTIATE_TEST_SUITE_P(Files, CommittedSounds,
                         ::testing::Values(CommittedClip{"click.wav", AudioFileFormat::wav, 0.04},
                                           CommittedClip{"sword_hit.wav", AudioFileFormat::wav, 0.18},
                                           CommittedClip{"arrow.wav", AudioFileFormat::wav, 0.25},
                                           CommittedClip{"bow.wav", AudioFileFormat::wav, 0.2},
                                           CommittedClip{"death.wav", AudioFileFormat::wav, 0.5},
                                           CommittedClip{"explosion.wav", AudioFileFormat::wav, 0.7},
                                           CommittedClip{"coin.wav", AudioFileFormat::wav, 0.3},
                                           CommittedClip{"music.ogg", AudioFileFormat::ogg, 16.0}),
                         [](const auto& info) { return std::filesystem::path(info.param.file).stem().string(); });

TEST(AudioClipFiles, AFileThatIsNoSoundIsAnErrorNamingIt) {
    testing::TempAssets assets;
    // RIFF and WAVE stand at bytes 0 and 8 as in a real WAV, so the refusal has to come from what
    // follows them.
    assets.write("sounds/hit.wav", "RIFF....WAVEjunk");
    const auto file = std::filesystem::path(assets.dir()) / "sounds" / "hit.wav";
    try {
        readAudioClipInfo(file);
        FAIL() << "a broken file was read";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
}

TEST(AudioClipFiles, TheLibraryFindsClipsByNameAndRemembersMissingOnes) {
    AssetCatalog catalog;
    catalog.setRoot(std::filesystem::path(SANDKEEP_SOURCE_DIR) / "assets");
    AudioClipLibrary library;
    const AudioClipInfo* coin = library.get(catalog, "coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->name, "coin");
    // The same address, not just equal contents, shows that the second call was answered from the
    // library's map.
    EXPECT_EQ(library.get(catalog, "coin"), coin);  // read once
    EXPECT_EQ(library.get(catalog, "trumpet"), nullptr);
    EXPECT_EQ(library.get(catalog, "trumpet"), nullptr);
}
TEST(AudioClipFiles, TheSoundCheckPassesTheGamesFilesAndNamesABrokenOne) {
    AssetCatalog catalog;
    catalog.setRoot(std::filesystem::path(SANDKEEP_SOURCE_DIR) / "assets");
    EXPECT_TRUE(checkSoundFiles(catalog).empty());

    testing::TempAssets assets;
    assets.write("sounds/cheer.ogg", "OggS but not really");
    catalog.setRoot(assets.dir());
    const auto errors = checkSoundFiles(catalog);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("cheer.ogg"), std::string::npos) << errors[0];
}
// A PCM WAV file of 16-bit samples, all silent.
std::string wav(int channels, int rate, int frames) {
    // WAV numbers are little-endian, so the lowest byte goes first: 22050 is 0x5622 and becomes 22
    // 56 00 00.
    const auto u32 = [](std::uint32_t v) {
        return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    };
    const auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    const std::uint32_t data = static_cast<std::uint32_t>(frames * channels * 2);
    // The RIFF size leaves out the first 8 of the header's 44 bytes, hence 36 plus the data: 100
    // stereo frames are 400 bytes of data and give 436.
    return "RIFF" + u32(36 + data) + "WAVEfmt " + u32(16) + u16(1) + u16(static_cast<std::uint16_t>(channels)) +
           u32(static_cast<std::uint32_t>(rate)) + u32(static_cast<std::uint32_t>(rate * channels * 2)) +
           u16(static_cast<std::uint16_t>(channels * 2)) + u16(16) + "data" + u32(data) + std::string(data, '\0');
}

TEST(AudioClipFiles, TheCheckDecodesEverySoundWithTheGamesLimits) {
    testing::TempAssets assets;
    std::ifstream in(soundsDir / "music.ogg", std::ios::binary);
    const std::string music{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Half the file keeps the headers at its start but loses its end, so the damage lies past what
    // a look at the headers shows.
    assets.write("sounds/cut.ogg", music.substr(0, music.size() / 2));
    assets.write("sounds/good.wav", wav(2, 22050, 100));
    assets.write("sounds/slow.wav", wav(1, 4000, 100));
    assets.write("sounds/surround.wav", wav(6, 22050, 100));
    AssetCatalog catalog;
    catalog.setRoot(assets.dir());
    const std::vector<std::string> errors = checkSoundFiles(catalog);
    // good.wav adds no error; the indexes below count on the catalog listing the files in name
    // order.
    ASSERT_EQ(errors.size(), 3u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("cut.ogg: the sound is cut short or damaged after"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("slow.wav: a sample rate of 4000 Hz"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("surround.wav: 6 channels"), std::string::npos) << errors[2];

    // The game refuses at load what is beyond the limits, and a length its header cannot know.
    AudioClipLibrary library;
    EXPECT_NE(library.get(catalog, "good"), nullptr);
    EXPECT_EQ(library.get(catalog, "surround"), nullptr);
    EXPECT_EQ(library.get(catalog, "cut"), nullptr);
}
}  // namespace
}  // namespace engine
