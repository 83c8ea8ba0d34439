// Glyphs rendered once into the atlas, and a full atlas starting afresh.
#include "platform/desktop/glyph_cache.hpp"

#include <gtest/gtest.h>

#include "engine/core/asset_catalog.hpp"
#include "platform/desktop/window.hpp"
#include "tests/desktop/display_fixture.hpp"

namespace {
using desktop::testing::DisplayTest;

class GlyphAtlas : public DisplayTest {};

TEST_F(GlyphAtlas, GlyphsAreRenderedOnceAndAFullAtlasStartsAfresh) {
    desktop::DesktopOptions o;
    o.width = 64;
    o.height = 64;
    o.hidden = true;
    desktop::Window window(o);  // the atlas is a GL texture
    engine::AssetCatalog assets;
    desktop::FontSet fonts(assets);
    desktop::GlyphCache cache;
    int resets = 0;
    // Counts the resets, which also tells the filling loop below when to stop.
    cache.setBeforeReset([&] { ++resets; });

    TTF_Font* small = fonts.font("", 16);
    const desktop::Glyph& a = cache.glyph(small, U'A');
    EXPECT_GT(a.width, 0);
    EXPECT_GT(a.advance, 0);
    EXPECT_EQ(&cache.glyph(small, U'A'), &a) << "the same entry, not drawn again";
    EXPECT_EQ(cache.size(), 1u);
    // The width in `a` is read after a second glyph went in, so references handed out must survive
    // the cache growing.
    EXPECT_NE(cache.glyph(fonts.font("", 32), U'A').width, a.width) << "sizes are glyphs of their own";
    EXPECT_GT(cache.glyph(small, U' ').advance, 0) << "a space moves the pen";

    TTF_Font* huge = fonts.font("", 300);
    // Stops at the first reset, so a count of 1 means the atlas filled once. Cells of about 300 by
    // 300 would go 3 by 3 into 1024, some 9 letters.
    for (char32_t c = U'A'; c <= U'Z' && resets == 0; ++c) cache.glyph(huge, c);
    EXPECT_EQ(resets, 1) << "26 glyphs of 300 pixels do not fit a 1024 atlas";
    const desktop::Glyph& after = cache.glyph(huge, U'Q');
    EXPECT_GT(after.width, 100);
    // Texture coordinates up to 1 show that the glyph lies within the atlas after the fresh start.
    EXPECT_LE(after.u1, 1.0f);
    EXPECT_LE(after.v1, 1.0f);
}
}  // namespace
