#pragma once
// Where text sits inside its rectangle, and how much room it takes.
#include <string_view>

#include "engine/core/asset_ref.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/rect.hpp"

namespace engine::ui {
// Stored as int in scene data, row by row from the top.
enum class TextAlign { topLeft = 0, top, topRight, left, center, right, bottomLeft, bottom, bottomRight };

// The block of text of `textSize` placed in `area` by the alignment (pixels, origin bottom-left).
Rect alignText(const Rect& area, Vec2 textSize, TextAlign align);

// Text measurement: the desktop front end measures with its fonts; headless a fixed advance
// per character stands in.
class TextMeasurer {
  public:
    virtual ~TextMeasurer() = default;
    // The width of the longest line and the height of all lines ("\n" breaks lines).
    virtual Vec2 measure(std::string_view utf8, const FontRef& font, float fontSize) const = 0;
};

class FixedAdvanceMeasurer : public TextMeasurer {
  public:
    static constexpr float advance = 0.55f;    // of the font size, per character
    static constexpr float lineHeight = 1.2f;  // of the font size, per line
    Vec2 measure(std::string_view utf8, const FontRef& font, float fontSize) const override;
};

// UTF-8 helpers for text widgets.
int codePointCount(std::string_view utf8);
// The byte offset of code point `index` (clamped to the end).
std::size_t byteOffsetOf(std::string_view utf8, int index);
}  // namespace engine::ui
