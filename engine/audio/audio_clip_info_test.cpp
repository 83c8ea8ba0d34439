#include "engine/audio/audio_clip_info.hpp"

#include <gtest/gtest.h>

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

class CommittedSounds : public ::testing::TestWithParam<CommittedClip> {};

TEST_P(CommittedSounds, HaveTheFormatAndLengthTheGameExpects) {
    const CommittedClip& c = GetParam();
    const AudioClipInfo info = readAudioClipInfo(soundsDir / c.file);
    EXPECT_EQ(info.format, c.format);
    EXPECT_NEAR(info.length, c.length, 1.0 / 22050);  // within one sample
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.sampleRate, 22050);
}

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
}  // namespace
}  // namespace engine
