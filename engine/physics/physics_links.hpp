#pragma once
// What the physics world keeps for each shape and body it holds (inside the components, so that
// nothing has to be looked up per frame).
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>

#include "engine/core/math.hpp"

namespace engine {
class PhysicsShape;
class RigidBody;

struct ShapeLink {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> standAlone;  // the shape's own object when no body carries it
    RigidBody* body = nullptr;
    std::uint32_t id = 0;
    int layer = 0;  // the index of its collision layer
    std::uint32_t slot = UINT32_MAX;
    std::uint32_t followSlot = UINT32_MAX;  // in the world's followers while it stands alone
    Vec3 builtScale{0, 0, 0};
    Vec3 offset{0, 0, 0};
};

struct BodyLink {
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCollisionShape> placeholder;  // for a body without a shape of its own
    PhysicsShape* shape = nullptr;
    std::uint32_t slot = UINT32_MAX;
    std::uint64_t seenVersion = UINT64_MAX;
};

// Collision groups: shapes without a body never meet each other, only bodies.
inline constexpr int kStandAloneGroup = 1 << 6;
inline constexpr int kBodyGroup = 1 << 7;
}  // namespace engine
