#pragma once
// Every unit chooses its target again after each death and each placement. Asked for during the
// behaviours' ticks, where deaths and placements happen, the choices wait instead of being made
// for every unit each time: a unit that ticks later makes its own first thing in its tick, and
// the rest are made in one pass once the ticks are over (the after-ticks phase). A waiting
// choice is made among the objects that had joined the tags when it was last asked for, and
// nothing moves during the ticks, so it gives what the last of the immediate choices would have
// given: after placements alone, a choice keeps a target within reach and otherwise takes the
// first one within reach or the nearest, whichever placement it follows.
#include <cstdint>

#include "engine/core/engine.hpp"

namespace game::battle {
class Character;

class RetargetBatch : public engine::EngineSystem {
  public:
    // Every unit but `except` (a unit that is dying) chooses again: at once outside the ticks.
    void requestAll(engine::Engine& e, Character* except);
    // Requests so far, and the tag joins counted when the last one was made.
    std::uint64_t requests() const { return requests_; }
    std::uint64_t joinedBy() const { return joinedBy_; }
    // Passes made over every unit (tests see that a frame's requests take one).
    std::uint64_t passes() const { return passes_; }

    void runPhase(engine::FramePhase phase, engine::Engine& e) override;

  private:
    std::uint64_t requests_ = 0;
    std::uint64_t done_ = 0;  // requests every unit has caught up with
    std::uint64_t joinedBy_ = 0;
    std::uint64_t passes_ = 0;
};

// The running engine's batch, made on first use.
RetargetBatch& retargetBatch(engine::Engine& engine);
}  // namespace game::battle
