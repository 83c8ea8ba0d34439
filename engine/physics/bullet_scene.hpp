/*
 * Holds the parts of one Bullet world by value and hooks the layer filter into the broadphase's
 * pair cache.
 */
#pragma once
// The Bullet objects behind one physics world.
#include <btBulletDynamicsCommon.h>

#include "engine/physics/collision_layers.hpp"
#include "engine/physics/physics_links.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/split_broadphase.hpp"

namespace engine {
struct PhysicsWorld::Bullet {
    Bullet() { broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&layers); }
    CollisionLayers layers;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    SplitBroadphase broadphase{kStandAloneGroup};
    btSequentialImpulseConstraintSolver solver;
    // Takes the addresses of the members above, so it is declared last and destroyed first.
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};
}  // namespace engine
