#pragma once
// The Bullet objects behind one physics world.
#include <btBulletDynamicsCommon.h>

#include "engine/physics/physics_world.hpp"

namespace engine {
struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};
}  // namespace engine
