#pragma once
// Keeps its scene object inside a rectangle of the ground plane given by four marker objects,
// read every frame so that moving a marker moves the border. The height is never changed.
#include "engine/core/engine.hpp"

namespace game::camera {
class CameraBorderRestrict : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);

    engine::ObjRef X1;  // its x is the smallest allowed
    engine::ObjRef X2;  // its x is the largest allowed
    engine::ObjRef Z1;  // its z is the smallest allowed
    engine::ObjRef Z2;  // its z is the largest allowed

    void tick() override;
};
}  // namespace game::camera
