#pragma once
// The box inside which idle units wander.
#include "engine/core/engine.hpp"

namespace game::battle {
class WalkArea : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry) {
        registry.add<WalkArea>("WalkArea").field("center", &WalkArea::center).field("area", &WalkArea::area);
    }
    engine::Vec3 center{0, 0, 0};
    engine::Vec3 area{0, 0, 0};  // full extent along x, y and z
};
}  // namespace game::battle
