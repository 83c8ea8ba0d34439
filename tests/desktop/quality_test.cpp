// The quality settings on the GPU: texture mipmap limit and anisotropic filtering, multisampling.
#include <GLES3/gl3.h>
#include <gtest/gtest.h>
// The extension constants after the core header, which defines what they build on.
#include <GLES2/gl2ext.h>
#include <stb_image_write.h>

#include <set>
#include <vector>

#include "engine/render/render_system.hpp"
#include "engine/testing/temp_assets.hpp"
#include "tests/desktop/display_fixture.hpp"
#include "tests/desktop/scene_fixture.hpp"

namespace {
using desktop::testing::DisplayTest;
using desktop::testing::DrawnWorld;
using engine::AnisotropicMode;

class QualityOnTheGpu : public DisplayTest {};

TEST_F(QualityOnTheGpu, TexturesFollowTheMipmapLimitAndAnisotropicMode) {
    engine::testing::TempAssets assets;
    // A file written there first makes the sprites folder, which stbi_write_png won't create.
    assets.write("sprites/.keep", "");
    // 64 pixels a side give seven mipmap levels, 0 to 6, so the highest limit below, 3, still
    // leaves an 8 × 8 level to start from.
    std::vector<unsigned char> pixels(64 * 64 * 4, 200);
    stbi_write_png((assets.dir() + "/sprites/stone.png").c_str(), 64, 64, 4, pixels.data(), 64 * 4);
    DrawnWorld world(assets.dir(), 320, 200);
    desktop::TextureCache& cache = world.frontEnd().renderer().textures();
    const desktop::TextureInfo* surface = cache.sprite("stone", desktop::TextureCache::surfaceAnisotropy);
    ASSERT_NE(surface, nullptr);
    // Drivers differ in the most they allow, so the expected values are capped by it: a surface
    // asks for 4 by itself and gets 9 when filtering is forced on.
    const int most = cache.maxAnisotropy();
    const struct {
        int limit;
        AnisotropicMode mode;
        int baseLevel;
        int anisotropy;
    } cases[] = {{0, AnisotropicMode::off, 0, 1},
                 {2, AnisotropicMode::perTexture, 2, std::min(4, most)},
                 {3, AnisotropicMode::forcedOn, 3, std::min(9, most)},
                 {1, AnisotropicMode::off, 1, 1}};
    // All cases work on one texture that is already loaded, so a change of quality has to reach
    // existing textures. The last case goes from limit 3 back to 1, which shows that dropped
    // levels can return.
    for (const auto& c : cases) {
        cache.applyQuality(c.limit, c.mode);
        // The queries below read whatever texture is bound, so it is bound again after the cache
        // has done its work.
        glBindTexture(GL_TEXTURE_2D, surface->id);
        GLint base = -1;
        GLfloat aniso = -1;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, &base);
        EXPECT_EQ(base, c.baseLevel) << "limit " << c.limit;
        // A maximum of 1 leaves nothing to check, and where the extension is absent GL doesn't
        // know this parameter.
        if (most > 1) {
            glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &aniso);
            EXPECT_EQ(static_cast<int>(aniso), c.anisotropy) << "mode " << static_cast<int>(c.mode);
        }
    }
}

// The colours of a block that holds the red box's slanted left side.
std::set<int> edgeColours(DrawnWorld& world) {
    // Each colour is packed into one number, red in the highest byte, so the set keeps one entry
    // for each different colour among the block's 1350 pixels.
    std::set<int> colours;
    for (int y = 350; y < 395; ++y)
        for (int x = 390; x < 420; ++x) {
            const auto c = world.at(x, y);
            colours.insert((c.r << 16) | (c.g << 8) | c.b);
        }
    return colours;
}

// Draws the same scene twice, changing only the sample count, and compares how many colours the
// edge holds. Without multisampling a pixel takes one side's colour; with 4 samples it can also be
// a quarter, half or three quarters of the way between.
TEST_F(QualityOnTheGpu, MultisamplingSmoothsEdges) {
    DrawnWorld world(desktop::testing::fixtureAssets(), 1280, 720);
    world.engine().loadSceneNow("fixture");
    auto& quality = engine::renderSystem(world.engine()).quality();
    quality.setMultisampleCount(0);
    world.draw();
    // Checks that the renderer took the setting, so that a failure in the colour count isn't
    // mistaken for one in the setting.
    EXPECT_EQ(world.frontEnd().renderer().lastFrame().multisamples, 0);
    const auto hard = edgeColours(world);
    quality.setMultisampleCount(4);
    world.draw();
    EXPECT_EQ(world.frontEnd().renderer().lastFrame().multisamples, 4);
    world.save("fixture-msaa");
    const auto smooth = edgeColours(world);
    const auto list = [](const std::set<int>& s) {
        std::string out;
        for (int c : s)
            out += std::to_string(c >> 16) + "," + std::to_string((c >> 8) & 255) + "," +
                   std::to_string(c & 255) + " ";
        return out;
    };
    // At least two more colours are asked for, so a single stray shade doesn't pass as smoothing.
    EXPECT_GT(smooth.size(), hard.size() + 1)
        << "blended edge pixels with 4 samples: " << list(hard) << "| " << list(smooth);
}
}  // namespace
