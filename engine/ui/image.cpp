/*
 * Cuts an image's rectangle down to its filled part along one axis, holding fractions to 0 to 1.
 */
#include "engine/ui/image.hpp"

#include <algorithm>

namespace engine::ui {
float Image::clampedFill() const {
    return std::clamp(fillFraction, 0.0f, 1.0f);
}

Rect filledRect(const Rect& rect, FillMode fill, float fraction, bool fromEnd) {
    const float t = std::clamp(fraction, 0.0f, 1.0f);
    const int axis = fill == FillMode::horizontal ? 0 : (fill == FillMode::vertical ? 1 : -1);
    if (axis < 0) return rect;
    Rect out = rect;
    out.size[axis] = rect.size[axis] * t;
    // Keeps the far edge fixed: min 0, size 200 and fraction 0.25 give size 50 at 150.
    if (fromEnd) out.min[axis] = rect.min[axis] + rect.size[axis] - out.size[axis];
    return out;
}
}  // namespace engine::ui
