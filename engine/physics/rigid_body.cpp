/*
 * Keeps a body's settings and has the physics world build, rebuild or drop the matching Bullet
 * body. Activation adds or removes the body, and a changed setting is stored first and then the
 * body is remade from it. While link_ is set, velocities are read from the live Bullet body;
 * without it, velocity() falls back on the stored velocity_.
 */
#include "engine/physics/rigid_body.hpp"

#include <btBulletDynamicsCommon.h>

#include "engine/core/engine.hpp"
#include "engine/physics/bullet_convert.hpp"
#include "engine/physics/physics_links.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {
using physics_detail::toBt;
using physics_detail::toVec;

// Constructors and destructor are defined here because the header only declares BodyLink, and the
// unique_ptr holding it needs the full type to delete it.
RigidBody::RigidBody() = default;
// link_ and pendingForce_ are left out: the copy starts outside the physics world with no force
// waiting, and gets a body of its own once it is activated.
RigidBody::RigidBody(const RigidBody& other)
    : Component(other),
      mass_(other.mass_),
      useGravity_(other.useGravity_),
      kinematic_(other.kinematic_),
      freezeRotation_(other.freezeRotation_),
      velocity_(other.velocity_) {}
RigidBody::~RigidBody() = default;

void RigidBody::describe(TypeBuilder<RigidBody>& t) {
    t.field("mass", &RigidBody::mass_)
        .field("useGravity", &RigidBody::useGravity_)
        .field("kinematic", &RigidBody::kinematic_)
        .field("freezeRotation", &RigidBody::freezeRotation_)
        .field("velocity", &RigidBody::velocity_)
        .op("setKinematic", &RigidBody::setKinematic);
}

void RigidBody::onActivationChanged(bool activeAndEnabled) {
    PhysicsWorld* world = physicsWorld(engine());
    if (!world) return;
    if (activeAndEnabled)
        world->addBody(*this);
    else
        world->removeBody(*this);
}

void RigidBody::onDetach() {
    // Without a link there is nothing to take out of the world.
    if (!link_) return;
    if (PhysicsWorld* world = physicsWorld(engine())) world->removeBody(*this);
}

void RigidBody::settingsChanged() {
    if (!link_) return;
    if (PhysicsWorld* world = physicsWorld(engine())) world->remakeBody(*this);
}

void RigidBody::setMass(float mass) {
    mass_ = mass;
    settingsChanged();
}

void RigidBody::setUseGravity(bool use) {
    if (use == useGravity_) return;
    useGravity_ = use;
    settingsChanged();
}

void RigidBody::setKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    settingsChanged();
}

void RigidBody::setFreezeRotation(bool freeze) {
    if (freeze == freezeRotation_) return;
    freezeRotation_ = freeze;
    settingsChanged();
}

Vec3 RigidBody::velocity() const {
    return link_ ? toVec(link_->body->getLinearVelocity()) : velocity_;
}

Vec3 RigidBody::angularVelocity() const {
    return link_ ? toVec(link_->body->getAngularVelocity()) : Vec3(0);
}

void RigidBody::setVelocity(const Vec3& velocity) {
    // Stored even when there is no link, so that a velocity set outside the world is not lost.
    velocity_ = velocity;
    if (link_ && !kinematic_) link_->body->setLinearVelocity(toBt(velocity));
}

void RigidBody::addForce(const Vec3& force, ForceKind kind) {
    // A force on a kinematic body is dropped, not kept for a later switch to dynamic.
    if (kinematic_) return;
    switch (kind) {
        case ForceKind::force:
            // Forces add up until a step uses them, so several calls between two steps act as
            // their sum.
            pendingForce_ += force;
            break;
        case ForceKind::impulse:
            // The floor under the mass keeps a zero mass from dividing by zero. An impulse of 8 on
            // a mass of 4 adds 2 to the current velocity.
            setVelocity(velocity() + force / std::max(mass_, 1e-4f));
            break;
        case ForceKind::velocityChange:
            setVelocity(velocity() + force);
            break;
    }
}
}  // namespace engine
