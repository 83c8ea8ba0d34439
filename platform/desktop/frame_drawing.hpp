#pragma once
// The engine's drawing moment (frame step 11), forwarded to the front end while it is open.
#include <functional>

#include "engine/core/engine.hpp"

namespace desktop {
class FrameDrawing : public engine::EngineSystem {
  public:
    using Draw = std::function<void(engine::Engine&)>;
    void setTarget(Draw draw) { draw_ = std::move(draw); }
    void runPhase(engine::FramePhase phase, engine::Engine& engine) override {
        if (phase == engine::FramePhase::draw && draw_) draw_(engine);
    }

  private:
    Draw draw_;
};

// The engine's drawing hook (added on first use).
FrameDrawing& frameDrawing(engine::Engine& engine);
}  // namespace desktop
