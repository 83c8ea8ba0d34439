#include "engine/core/engine.hpp"
#include "engine/physics/physics.hpp"

namespace engine {
void registerPhysicsTypes(Registry& registry) {
    auto box = registry.add<BoxShape>("BoxShape");
    BoxShape::describe(box);
    auto sphere = registry.add<SphereShape>("SphereShape");
    SphereShape::describe(sphere);
    auto capsule = registry.add<CapsuleShape>("CapsuleShape");
    CapsuleShape::describe(capsule);
    auto ground = registry.add<GroundShape>("GroundShape");
    GroundShape::describe(ground);
    auto body = registry.add<RigidBody>("RigidBody");
    RigidBody::describe(body);
}

PhysicsWorld& installPhysics(Engine& engine) {
    if (PhysicsWorld* world = engine.system<PhysicsWorld>()) return *world;
    return engine.addSystem<PhysicsWorld>();
}
}  // namespace engine
