#pragma once
// The physics module: shapes, rigid bodies, trigger volumes, ray casts.
#include "engine/physics/physics_shape.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/ray_hit.hpp"
#include "engine/physics/rigid_body.hpp"

namespace engine {
class Engine;
class Registry;

// BoxShape, SphereShape, CapsuleShape, GroundShape and RigidBody, by those names.
void registerPhysicsTypes(Registry& registry);
// Adds the physics service to the engine (once); returns it.
PhysicsWorld& installPhysics(Engine& engine);
}  // namespace engine
