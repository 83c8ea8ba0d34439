#pragma once
// Text sizes from the real fonts, for the interface's layout (the same numbers it is drawn with).
#include <string_view>

#include "engine/ui/text_align.hpp"
#include "platform/desktop/font_set.hpp"

namespace desktop {
// The font's kerning between two code points in pixels (0 after none).
int kerning(TTF_Font* font, char32_t previous, char32_t next);
// The width of one line in pixels: the glyphs' advances with the kerning between them.
float lineWidth(TTF_Font* font, std::string_view line);
// Width of the longest line, height of all lines ("\n" breaks lines).
engine::Vec2 measureText(TTF_Font* font, std::string_view utf8);

class TtfTextMeasurer : public engine::ui::TextMeasurer {
  public:
    explicit TtfTextMeasurer(FontSet& fonts) : fonts_(fonts) {}
    engine::Vec2 measure(std::string_view utf8, const engine::FontRef& font, float fontSize) const override;

  private:
    FontSet& fonts_;
};
}  // namespace desktop
