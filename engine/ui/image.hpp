#pragma once
// An image: a sprite (or a plain colour) filling its rectangle, optionally only a fraction of
// it, for bars and radial timers.
#include "engine/core/asset_ref.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/rect.hpp"
#include "engine/ui/widget_part.hpp"

namespace engine::ui {
// Stored as int in scene data.
enum class FillMode {
    whole = 0,       // the whole rectangle
    horizontal = 1,  // from the left (from the right with fillFromEnd)
    vertical = 2,    // from the bottom (from the top with fillFromEnd)
    radial = 3       // clockwise from twelve o'clock (counter-clockwise with fillFromEnd)
};

class Image : public WidgetPart {
  public:
    SpriteRef sprite;  // empty: a plain colour
    Color color{1, 1, 1, 1};
    FillMode fill = FillMode::whole;
    float fillFraction = 1;  // 0 to 1; values outside are clamped
    bool fillFromEnd = false;
    bool raycastTarget = true;

    Image() = default;
    Image(const Image& other) = default;

    float clampedFill() const;
};

// The part of `rect` a horizontal or vertical fill covers; the whole rectangle for the other
// fill modes (a radial fill is drawn as a sector of the whole).
Rect filledRect(const Rect& rect, FillMode fill, float fraction, bool fromEnd);
}  // namespace engine::ui
