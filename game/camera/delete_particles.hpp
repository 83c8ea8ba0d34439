#pragma once
// Removes its own scene object a fixed time after it first becomes active: short-lived effects
// clean themselves up.
#include "engine/core/engine.hpp"

namespace game::camera {
class DeleteParticles : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);

    float lifetime = 1;  // seconds of game time

    void onFirstActive() override;
};
}  // namespace game::camera
