#pragma once
// What a ray cast reports.
#include <limits>

#include "engine/core/math.hpp"

namespace engine {
class SceneObject;
class PhysicsShape;

struct RayHit {
    SceneObject* object = nullptr;
    PhysicsShape* shape = nullptr;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 1, 0};
    float distance = 0;
};

// Whether trigger volumes stop a ray (by default they do, like solid shapes).
enum class RayTriggers { hit, skip };

inline constexpr float kUnlimited = std::numeric_limits<float>::infinity();
}  // namespace engine
