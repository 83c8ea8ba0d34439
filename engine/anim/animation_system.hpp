#pragma once
// The animation service: advances every active, enabled animation controller once per frame
// in the motion phase with the frame's game time, and keeps the controller files.
#include <cstddef>

#include "engine/anim/controller_library.hpp"
#include "engine/core/engine_system.hpp"

namespace engine {
class AnimationSystem : public EngineSystem {
  public:
    void motionObjectWork(Engine& engine) override;
    void runPhase(FramePhase phase, Engine& engine) override;
    ControllerLibrary& library() { return library_; }

  private:
    // Advances the controllers from `first` on; before the agents move, it stops at the first
    // that must wait for them. Where it stopped.
    std::size_t advanceFrom(Engine& engine, std::size_t first, bool beforeAgents);

    ControllerLibrary library_;
    std::size_t posedBeforeAgents_ = 0;  // controllers advanced in this frame's object work
};
}  // namespace engine
