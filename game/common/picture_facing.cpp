/*
 * Copies the main camera's rotation onto its own object after each tick; without a main camera the
 * rotation stays.
 */
#include "game/common/picture_facing.hpp"

#include "engine/render/camera.hpp"

namespace game {
void PictureFacing::describe(engine::Registry& registry) {
    registry.add<PictureFacing>("PictureFacing");
}

void PictureFacing::afterTick() {
    if (const engine::Camera* camera = engine::Camera::main(engine())) object().setRotation(camera->object().rotation());
}
}  // namespace game
