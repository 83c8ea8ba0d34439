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

class TouchFraming : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);

    float widestAspect = 2.4f;  // of the camera's part of the screen, as on an 800x360 phone

    void onFirstActive() override;
    void tick() override;

  private:
    engine::Camera* camera_ = nullptr;
    float sceneFieldOfView_ = 0;
};
}  // namespace game::camera
