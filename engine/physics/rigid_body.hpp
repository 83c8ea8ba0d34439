#pragma once
// A rigid body: the object is moved by the physics steps (dynamic) or moves the body (kinematic).
#include <memory>

#include "engine/core/registry.hpp"
#include "engine/core/scene_object.hpp"

namespace engine {
struct BodyLink;

enum class ForceKind {
    force,          // velocity gained = force × physics step ÷ mass, applied at the next step
    impulse,        // velocity gained = impulse ÷ mass, at once
    velocityChange  // velocity gained = the vector itself, at once
};

class RigidBody : public Component {
  public:
    RigidBody();
    RigidBody(const RigidBody& other);
    ~RigidBody() override;
    static void describe(TypeBuilder<RigidBody>& t);

    float mass() const { return mass_; }
    void setMass(float mass);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    // A kinematic body is not simulated: it follows its object (and so its object's parents).
    bool kinematic() const { return kinematic_; }
    void setKinematic(bool kinematic);
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool freeze);

    Vec3 velocity() const;
    void setVelocity(const Vec3& velocity);
    Vec3 angularVelocity() const;  // radians per second about each world axis
    void addForce(const Vec3& force, ForceKind kind = ForceKind::force);
    // The force waiting for the next physics step.
    const Vec3& pendingForce() const { return pendingForce_; }

    void onActivationChanged(bool activeAndEnabled) override;
    void onDetach() override;

  private:
    friend class PhysicsWorld;
    void settingsChanged();

    float mass_ = 1.0f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    bool freezeRotation_ = false;
    Vec3 velocity_{0, 0, 0};  // kept while the body is outside the physics world
    Vec3 pendingForce_{0, 0, 0};
    std::unique_ptr<BodyLink> link_;  // set while the body is in the physics world
};
}  // namespace engine
