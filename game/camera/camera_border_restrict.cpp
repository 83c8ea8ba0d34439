#include "game/camera/camera_border_restrict.hpp"

namespace game::camera {
void CameraBorderRestrict::describe(engine::Registry& registry) {
    registry.add<CameraBorderRestrict>("CameraBorderRestrict")
        .field("X1", &CameraBorderRestrict::X1)
        .field("X2", &CameraBorderRestrict::X2)
        .field("Z1", &CameraBorderRestrict::Z1)
        .field("Z2", &CameraBorderRestrict::Z2);
}

// Each test reads the position as the previous one left it, so with X1 right of X2 the camera
// ends every frame on X2.
void CameraBorderRestrict::tick() {
    engine::Vec3 p = object().position();
    if (p.x <= X1->position().x) p.x = X1->position().x;
    if (p.x >= X2->position().x) p.x = X2->position().x;
    if (p.z <= Z1->position().z) p.z = Z1->position().z;
    if (p.z >= Z2->position().z) p.z = Z2->position().z;
    object().setPosition(p);
}
}  // namespace game::camera
