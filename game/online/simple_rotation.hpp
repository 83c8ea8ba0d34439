#pragma once
// Turns its object steadily about its own up axis (spinning markers).
#include "engine/core/engine.hpp"

namespace game::online {
class SimpleRotation : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);

    float speed = 0;  // degrees per second

    void tick() override;
};
}  // namespace game::online
