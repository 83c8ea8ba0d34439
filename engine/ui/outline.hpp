#pragma once
// An outline effect around the label or image of the same object; switched with its
// enabled flag (highlighting the chosen button).
#include "engine/core/math.hpp"
#include "engine/ui/widget_part.hpp"

namespace engine::ui {
class Outline : public WidgetPart {
  public:
    Color color{0, 0, 0, 0.5f};
    Vec2 distance{1, -1};  // pixels

    Outline() = default;
    Outline(const Outline& other) = default;
};
}  // namespace engine::ui
