/*
 * Schedules the removal once, at first activation, with the lifetime the scene or code has set by
 * then.
 */
#include "game/camera/delete_particles.hpp"

namespace game::camera {
void DeleteParticles::describe(engine::Registry& registry) {
    registry.add<DeleteParticles>("DeleteParticles").field("lifetime", &DeleteParticles::lifetime);
}

void DeleteParticles::onFirstActive() {
    engine().objects().removeAfter(object(), lifetime);
}
}  // namespace game::camera
