/*
 * Adds a small turn each tick, scaled by frame time: speed 90 over 0.1 s gives -9 degrees about
 * the local y axis.
 */
#include "game/online/simple_rotation.hpp"

namespace game::online {
void SimpleRotation::describe(engine::Registry& registry) {
    registry.add<SimpleRotation>("SimpleRotation").field("speed", &SimpleRotation::speed);
}

void SimpleRotation::tick() {
    const float degrees = -speed * engine().time().delta;
    object().setLocalRotation(object().localRotation() * glm::angleAxis(glm::radians(degrees), engine::Vec3(0, 1, 0)));
}
}  // namespace game::online
