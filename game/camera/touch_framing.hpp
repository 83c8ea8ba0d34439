#pragma once
// On touch, the main camera sees as far to each side as it does on a wide phone: on a narrower
// screen (a 16:9 one) its vertical field is widened until its horizontal field matches, so a
// castle the camera is moved up to fills no more of the width than on the phone, and the touch
// controls at the screen's sides stay clear of it. Wider screens keep the scene's field.
#include "engine/core/engine.hpp"

namespace engine {
class Camera;
}

namespace game::camera {
// The vertical field (degrees) that sees at least as wide as `fieldOfView` does at `widestAspect`
// (width / height) on a view of `aspect`; `fieldOfView` itself on views at least that wide.
float fieldOfViewForWidth(float fieldOfView, float aspect, float widestAspect);

// Frames the main camera as above, frame after frame: it follows the main camera when another
// one takes its place (a castle's camera that arrives late) and keeps that camera's field in
// the scene as the one to widen from.
class WidthFraming {
  public:
    void frame(engine::Engine& engine, float widestAspect);

  private:
    engine::Ref<engine::Camera> framed_;
    float sceneFieldOfView_ = 0;
};

class TouchFraming : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);

    float widestAspect = 2.4f;  // of the camera's part of the screen, as on an 800x360 phone

    void tick() override { framing_.frame(engine(), widestAspect); }  // the window may change its size

  private:
    WidthFraming framing_;
};
}  // namespace game::camera
