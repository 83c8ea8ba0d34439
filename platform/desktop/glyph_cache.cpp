/*
 * Rasterises glyphs on demand and packs their coverage into a single-channel texture, keyed by
 * font and code point. A lookup either finds a stored entry or renders the glyph, finds room for
 * it on a shelf, uploads it and records its texture rectangle. Map and shelf position describe the
 * same texture, so they are reset together when the atlas runs out of room. That reset invalidates
 * every Glyph reference handed out earlier.
 */
#include "platform/desktop/glyph_cache.hpp"

#include <algorithm>
#include <vector>

namespace desktop {
GlyphCache::GlyphCache() : texture_(gl::makeTexture()) {
    glBindTexture(GL_TEXTURE_2D, texture_.id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlasSize, atlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// The render finishes before the insertion, so if it empties the map the new glyph goes into the
// fresh one. Glyphs that fail to render are stored too, with zero size, and are not tried again at
// each lookup.
const Glyph& GlyphCache::glyph(TTF_Font* font, char32_t codePoint) {
    const Key key{font, codePoint};
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    return glyphs_.emplace(key, render(font, codePoint)).first->second;
}

// Shelves: glyphs fill a row left to right; a glyph that does not fit starts the next row.
bool GlyphCache::place(int w, int h, int& x, int& y) {
    if (w > atlasSize || h > atlasSize) return false;
    // With shelfX_ at 1000, a glyph 30 wide would end at 1030, past 1024, so it opens a new row
    // below the tallest glyph of this one.
    if (shelfX_ + w > atlasSize) {
        shelfY_ += shelfHeight_ + 1;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h > atlasSize) return false;
    x = shelfX_;
    y = shelfY_;
    // The spare pixel keeps linear filtering from picking up a neighbour's edge.
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

Glyph GlyphCache::render(TTF_Font* font, char32_t codePoint) {
    Glyph g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, static_cast<Uint32>(codePoint), &minx, &maxx, &miny, &maxy, &advance) != 0)
        return g;
    // Set before rendering, so a glyph with metrics but no image still moves the pen.
    g.advance = advance;
    SDL_Surface* rendered =
        TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(codePoint), SDL_Color{255, 255, 255, 255});
    if (!rendered) return g;
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!surface) return g;
    int x = 0, y = 0;
    if (!place(surface->w, surface->h, x, y)) {
        // The callback must run while the texture still holds the old glyphs, because the upload
        // below may overwrite them.
        if (beforeReset_) beforeReset_();
        glyphs_.clear();  // the atlas is full: start afresh
        shelfX_ = shelfY_ = shelfHeight_ = 0;
        place(surface->w, surface->h, x, y);
    }
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(surface->w * surface->h));
    for (int row = 0; row < surface->h; ++row) {
        // Rows are stepped by pitch, as a surface may pad them beyond width times 4. RGBA32 fixes
        // the byte order, so byte 3 is alpha, which carries the coverage of the white text.
        const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels) + row * surface->pitch;
        for (int col = 0; col < surface->w; ++col)
            coverage[static_cast<std::size_t>(row * surface->w + col)] = pixels[col * 4 + 3];
    }
    glBindTexture(GL_TEXTURE_2D, texture_.id());
    // The coverage rows are tightly packed; under the default alignment of 4, a row 5 wide would
    // be read as if it took 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, surface->w, surface->h, GL_RED, GL_UNSIGNED_BYTE,
                    coverage.data());
    constexpr float size = atlasSize;
    // A box at x = 256 that is 32 wide gets u0 = 0.25 and u1 = 288 / 1024 = 0.28125.
    g.u0 = static_cast<float>(x) / size;
    g.v0 = static_cast<float>(y) / size;
    g.u1 = static_cast<float>(x + surface->w) / size;
    g.v1 = static_cast<float>(y + surface->h) / size;
    g.width = surface->w;
    g.height = surface->h;
    // Only a glyph reaching left of the pen shifts its box: minx of -2 gives -2, while 3 gives 0.
    g.offsetX = std::min(minx, 0);
    SDL_FreeSurface(surface);
    return g;
}
}  // namespace desktop
