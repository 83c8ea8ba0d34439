#pragma once
// The online battle uses the zero vector for "no point": no ground under the pointer, no move order.
#include "engine/core/math.hpp"

namespace game::online {
inline bool isNoPoint(const engine::Vec3& v) {
    return v.x == 0 && v.y == 0 && v.z == 0;
}
}  // namespace game::online
