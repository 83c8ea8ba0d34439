#pragma once
// The box the player drags to select own units, in the immediate-mode interface's screen
// coordinates (origin top-left), and which projected unit positions it takes in.
#include "engine/core/math.hpp"

namespace game::battle {
struct SelectionBox {
    float x = 0, y = 0, width = 0, height = 0;  // top-left origin, pixels

    // `screen` is a point in pixels from the bottom-left, as the camera projects it.
    bool contains(const engine::Vec2& screen, float screenHeight) const {
        const float flipped = screenHeight - screen.y;
        return x <= screen.x && screen.x < x + width && y <= flipped && flipped < y + height;
    }
};

// From the drag's press and latest pointer positions (pixels from the bottom-left).
inline SelectionBox selectionBox(const engine::Vec2& down, const engine::Vec2& last, float screenHeight) {
    return {glm::min(down.x, last.x), screenHeight - glm::max(down.y, last.y), glm::abs(down.x - last.x),
            glm::abs(down.y - last.y)};
}
}  // namespace game::battle
