#pragma once
// The animation service: advances every active, enabled animation controller once per frame
// in the motion phase with the frame's game time, and keeps the controller files.
#include "engine/anim/controller_library.hpp"
#include "engine/core/engine_system.hpp"

namespace engine {
class AnimationSystem : public EngineSystem {
  public:
    void runPhase(FramePhase phase, Engine& engine) override;
    ControllerLibrary& library() { return library_; }

  private:
    ControllerLibrary library_;
};
}  // namespace engine
