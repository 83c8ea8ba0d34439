/*
 * Measures text by adding up SDL_ttf's glyph advances and kerning. The measurer finds the font for
 * a name and size, measureText cuts the text at line breaks, and lineWidth walks each line by code
 * point.
 */
#include "platform/desktop/text_measurer.hpp"

#include <algorithm>

namespace desktop {
int kerning(TTF_Font* font, char32_t previous, char32_t next) {
    if (!previous) return 0;
    return TTF_GetFontKerningSizeGlyphs32(font, static_cast<Uint32>(previous), static_cast<Uint32>(next));
}

float lineWidth(TTF_Font* font, std::string_view line) {
    int width = 0;
    char32_t previous = 0;
    for (std::size_t at = 0; at < line.size();) {
        // Moves `at` past the code point it reads; the loop has no step of its own.
        const char32_t cp = nextCodePoint(line, at);
        int advance = 0;
        // A glyph without metrics adds neither advance nor kerning.
        if (TTF_GlyphMetrics32(font, static_cast<Uint32>(cp), nullptr, nullptr, nullptr, nullptr, &advance) ==
            0)
            width += kerning(font, previous, cp) + advance;
        previous = cp;
    }
    return static_cast<float>(width);
}

engine::Vec2 measureText(TTF_Font* font, std::string_view text) {
    float widest = 0;
    int lines = 0;
    // Empty text counts as one line, and "a\n" as two, the second of them empty.
    for (std::size_t start = 0;; ++lines) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        widest = std::max(widest, lineWidth(font, text.substr(start, end - start)));
        if (end == text.size()) {
            // The break skips the loop's own ++lines, so the last line is counted here.
            ++lines;
            break;
        }
        start = end + 1;
    }
    return {widest, static_cast<float>(lines * TTF_FontLineSkip(font))};
}

engine::Vec2 TtfTextMeasurer::measure(std::string_view utf8, const engine::FontRef& font,
                                      float fontSize) const {
    return measureText(fonts_.font(font.name, fontSize), utf8);
}
}  // namespace desktop
