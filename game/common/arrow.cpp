#include "game/common/arrow.hpp"

#include <algorithm>

#include "engine/physics/physics_shape.hpp"

namespace game {
void Arrow::describe(engine::Registry& registry) {
    registry.add<Arrow>("Arrow");
}

void Arrow::onFirstActive() {
    if (arrowOwner) archerTag = arrowOwner->tag();
    rb = object().get<engine::RigidBody>();
    engine().objects().removeAfter(object(), lifetime);
}

void Arrow::tick() {
    if (!rb || stuck_) return;
    const engine::Vec3 v = rb->velocity();
    // Straight up or down has no heading to turn to.
    if (v.x * v.x + v.z * v.z > 1e-8f) object().lookAt(object().position() + v);
}

void Arrow::onTriggerEnter(engine::SceneObject& other) {
    const bool unit = std::any_of(unitTags.begin(), unitTags.end(),
                                  [&](const std::string& tag) { return !tag.empty() && other.compareTag(tag); });
    if (unit && other.tag() != archerTag) {
        stuck_ = true;
        // Carried by the unit from now on: out of the physics world, where its volume would meet
        // every unit the carrier walks past.
        if (rb) {
            rb->setVelocity({0, 0, 0});
            rb->setEnabled(false);
        }
        if (auto* volume = object().get<engine::PhysicsShape>()) volume->setEnabled(false);
        object().setParent(&other);
        return;
    }
    if (other.compareTag(tags::battleGround)) engine().objects().removeNow(object());
}
}  // namespace game
