/*
 * Enters the collision shape types and the rigid body in the registry by name, and hands out the
 * engine's PhysicsWorld through ensureSystem.
 */
#include "engine/core/engine.hpp"
#include "engine/physics/physics.hpp"

namespace engine {
void registerPhysicsTypes(Registry& registry) {
    registry.addDescribed<BoxShape>("BoxShape");
    registry.addDescribed<SphereShape>("SphereShape");
    registry.addDescribed<CapsuleShape>("CapsuleShape");
    registry.addDescribed<GroundShape>("GroundShape");
    registry.addDescribed<RigidBody>("RigidBody");
}

PhysicsWorld& installPhysics(Engine& engine) {
    return engine.ensureSystem<PhysicsWorld>();
}
}  // namespace engine
