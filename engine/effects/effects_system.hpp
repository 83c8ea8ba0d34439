#pragma once
// The particle service: simulates every active, enabled particle effect once per frame in the
// motion phase, with the frame's game time, and hands out seeds in creation order.
//
// Only the effects that play (emit, or have particles alive) are visited: a battle's fallen
// bodies and fighting units keep thousands of dust effects that have stopped, and each lies apart
// in memory. An effect joins the list when it starts to play and leaves it once it has stopped
// and its last particle died; the order of the list does not matter, as each effect draws its
// own random numbers.
#include <cstdint>
#include <vector>

#include "engine/core/engine_system.hpp"

namespace engine {
class ParticleEffect;

class EffectsSystem : public EngineSystem {
  public:
    EffectsSystem() = default;
    EffectsSystem(const EffectsSystem&) = delete;
    EffectsSystem& operator=(const EffectsSystem&) = delete;
    ~EffectsSystem() override;

    void motionObjectWork(Engine& engine) override;
    void runPhase(FramePhase phase, Engine& engine) override;
    std::uint32_t nextSeed() { return ++seeds_; }
    // Effects that play, as simulated in the next frame.
    std::size_t playingEffects() const { return playing_.size(); }

  private:
    friend class ParticleEffect;
    // What the motion phase's last step does with each playing effect, by its place in the list.
    enum class Mark : std::uint8_t { plays, stopped, simulate };

    void enlist(ParticleEffect& effect);
    void dismiss(ParticleEffect& effect);
    void prefetchAhead(std::size_t index) const;
    void simulateAll(float delta);
    void placeLeftovers();

    std::uint32_t seeds_ = 0;
    std::vector<ParticleEffect*> playing_;
    std::vector<Mark> marks_;                // one per playing effect, from the object work
    std::vector<ParticleEffect*> emitted_;  // world-space effects with particles to place
    bool apart_ = false;                     // this frame's object work was done
};
}  // namespace engine
