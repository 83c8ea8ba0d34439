#pragma once
// A short-lived object (a thrown stone, a puff): removes its own object 0.8 s of game time after
// it first becomes active.
#include "engine/core/engine.hpp"

namespace game::frontend {
class stone : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);

    static constexpr float lifetime = 0.8f;

    void onFirstActive() override;
};
}  // namespace game::frontend
