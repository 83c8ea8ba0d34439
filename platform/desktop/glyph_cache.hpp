#pragma once
// Glyphs drawn once by SDL2_ttf into one coverage atlas and reused every frame after.
#include <cstdint>
#include <functional>
#include <unordered_map>

#include "platform/desktop/font_set.hpp"
#include "platform/desktop/gl/gl_handles.hpp"

namespace desktop {
struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas rectangle (v grows downwards, as rows are stored)
    int width = 0, height = 0;             // pixels of the rendered glyph box
    int offsetX = 0;                       // from the pen to the box's left edge
    int advance = 0;
};

class GlyphCache {
  public:
    static constexpr int atlasSize = 1024;
    GlyphCache();

    // The glyph of a code point in a face; rendered into the atlas on first use. When the atlas
    // is full it starts afresh, after calling `beforeReset` so that quads of the old glyphs can
    // be drawn first.
    const Glyph& glyph(TTF_Font* font, char32_t codePoint);
    void setBeforeReset(std::function<void()> flush) { beforeReset_ = std::move(flush); }
    GLuint texture() const { return texture_.id(); }
    std::size_t size() const { return glyphs_.size(); }

  private:
    struct Key {
        TTF_Font* font;
        char32_t codePoint;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<const void*>{}(k.font) ^
                   (std::hash<char32_t>{}(k.codePoint) * 0x9E3779B97F4A7C15ull);
        }
    };
    Glyph render(TTF_Font* font, char32_t codePoint);
    bool place(int w, int h, int& x, int& y);

    gl::Texture texture_;
    std::unordered_map<Key, Glyph, KeyHash> glyphs_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    std::function<void()> beforeReset_;
};
}  // namespace desktop
