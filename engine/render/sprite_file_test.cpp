// Sprites are decoded with the game's limits, by the content check and the window alike.
#include "engine/render/sprite_file.hpp"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/asset_catalog.hpp"
#include "engine/testing/temp_assets.hpp"

namespace engine {
namespace {
namespace fs = std::filesystem;

// Gives each test its own temporary assets folder, with helpers that write real PNGs and derive
// damaged ones from their bytes.
class SpriteFiles : public ::testing::Test {
  protected:
    testing::TempAssets assets;
    fs::path sprite(const std::string& name) const { return fs::path(assets.dir()) / "sprites" / name; }

    // A real PNG of that size, one colour.
    void writePng(const std::string& name, int w, int h) {
        // sprite("") ends in a separator, so its parent is the sprites folder itself. It must
        // exist first, because stbi_write_png does not create folders.
        fs::create_directories(sprite("").parent_path());
        std::vector<unsigned char> rgba(static_cast<std::size_t>(w * h * 4), 0x7f);
        ASSERT_TRUE(stbi_write_png(sprite(name).c_str(), w, h, 4, rgba.data(), w * 4));
    }
    std::string bytesOf(const std::string& name) const {
        std::ifstream in(sprite(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The PNG header of a file whose size field says w × h.
    void claimSize(const std::string& from, const std::string& to, std::uint32_t w, std::uint32_t h) {
        // Patches a copy of a real file, high byte first: width in bytes 16 to 19, height in 20 to
        // 23. For 1u << 31 the four bytes are 80 00 00 00. The header's checksum stays as it was,
        // which pngClaims does not look at.
        std::string bytes = bytesOf(from);
        for (int i = 0; i < 4; ++i) {
            bytes[static_cast<std::size_t>(16 + i)] = static_cast<char>(w >> (24 - 8 * i));
            bytes[static_cast<std::size_t>(20 + i)] = static_cast<char>(h >> (24 - 8 * i));
        }
        assets.write("sprites/" + to, bytes);
    }
};

TEST_F(SpriteFiles, AGoodSpriteDecodesToItsPixels) {
    writePng("flag.png", 3, 2);
    const SpritePixels p = decodeSpriteFile(sprite("flag.png"));
    EXPECT_EQ(p.width, 3);
    EXPECT_EQ(p.height, 2);
    EXPECT_EQ(p.rgba.size(), 3u * 2u * 4u);
    EXPECT_EQ(p.rgba.front(), 0x7f);
    // The limit itself is allowed; the next test shows that one pixel more is not.
    writePng("largest.png", maxSpriteSide, 1);
    EXPECT_EQ(decodeSpriteFile(sprite("largest.png")).width, maxSpriteSide);
}

TEST_F(SpriteFiles, TheCheckNamesEverySpriteTheGameCannotUse) {
    writePng("good.png", 8, 8);
    writePng("wide.png", maxSpriteSide + 1, 1);
    const std::string good = bytesOf("good.png");
    // Half the file still holds the whole header, so the size tests pass and the decoding step is
    // what fails.
    assets.write("sprites/cut.png", good.substr(0, good.size() / 2));
    // This size does not fit a signed int, so the exact number in the expected message has to come
    // from pngClaims.
    claimSize("good.png", "huge.png", 1u << 31, 1u << 31);
    // At 20 characters this is shorter than the 24 bytes pngClaims reads, so stbi_info is the one
    // to refuse it.
    assets.write("sprites/text.png", "these are not pixels");

    AssetCatalog catalog;
    catalog.setRoot(assets.dir());
    const std::vector<std::string> errors = checkSpriteFiles(catalog);
    // Five files were written; good.png must add no entry.
    ASSERT_EQ(errors.size(), 4u);
    // The loop pairs errors with this table by index, so the test also requires them in file name
    // order.
    const std::pair<const char*, const char*> expected[] = {
        {"cut.png", "cannot be decoded"},
        {"huge.png", "2147483648x2147483648 pixels; a sprite is at most 2048 on a side"},
        {"text.png", "not an image this game reads"},
        {"wide.png", "2049x1 pixels"},
    };
    for (std::size_t i = 0; i < errors.size(); ++i) {
        EXPECT_NE(errors[i].find(sprite(expected[i].first).string()), std::string::npos) << errors[i];
        EXPECT_NE(errors[i].find(expected[i].second), std::string::npos) << errors[i];
    }
}
}  // namespace
}  // namespace engine
