#pragma once
// The particle service: simulates every active, enabled particle effect once per frame in the
// motion phase, with the frame's game time, and hands out seeds in creation order.
#include <cstdint>

#include "engine/core/engine_system.hpp"

namespace engine {
class EffectsSystem : public EngineSystem {
  public:
    void runPhase(FramePhase phase, Engine& engine) override;
    std::uint32_t nextSeed() { return ++seeds_; }

  private:
    std::uint32_t seeds_ = 0;
};
}  // namespace engine
