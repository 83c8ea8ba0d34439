#pragma once
// An axis-aligned rectangle: its lowest corner and its size.
#include "engine/core/math.hpp"

namespace engine::ui {
struct Rect {
    Vec2 min{0, 0};
    Vec2 size{0, 0};

    Vec2 max() const { return min + size; }
    Vec2 center() const { return min + size * 0.5f; }
    bool contains(Vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
    bool operator==(const Rect& o) const { return min == o.min && size == o.size; }
};
}  // namespace engine::ui
