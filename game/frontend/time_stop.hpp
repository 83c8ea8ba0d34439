#pragma once
// Holds the game still for as long as it is active: nothing else can keep game time running.
#include "engine/core/engine.hpp"

namespace game::frontend {
class Timestop : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);
    void tick() override;
};
}  // namespace game::frontend
