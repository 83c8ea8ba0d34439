#pragma once
// A text label: text with "\n" line breaks, font, size, colour and alignment in its rectangle.
#include <string>

#include "engine/core/asset_ref.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/text_align.hpp"
#include "engine/ui/widget_part.hpp"

namespace engine::ui {
class Label : public WidgetPart {
  public:
    std::string text;
    FontRef font;  // empty: the default font
    float fontSize = 14;
    Color color{1, 1, 1, 1};
    TextAlign align = TextAlign::topLeft;
    bool raycastTarget = true;  // false: a decorative label that lets the pointer through

    Label() = default;
    Label(const Label& other) = default;

    // The room the text takes with the interface's text measurer (canvas units are font units).
    Vec2 preferredSize() const;
};
}  // namespace engine::ui
