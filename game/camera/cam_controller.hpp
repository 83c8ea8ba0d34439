#pragma once
// The battle camera's settings, one copy for the whole process. The settings menu writes them from
// the stored preferences; the touch controls pan at `movespeed`. The component moves nothing itself.
#include "engine/core/engine.hpp"

namespace game::camera {
class CamController : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);

    // All start at 0 and stay 0 until a settings menu has started.
    static float movespeed;         // pan speed of the move buttons, world units per second
    static float zoomSpeed;         // stored, acts on nothing
    static float mouseSensitivity;  // stored, acts on nothing
    static float clampAngle;        // stored, acts on nothing
    // Back to the values at process start; run by the engine when it starts or ends.
    static void resetClassWide();
};
}  // namespace game::camera
