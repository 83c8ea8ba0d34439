#pragma once
// On desktop the battle's picture lies between the top band and the bottom bar of troop cards and
// buttons, so that no control is ever drawn over the field or a castle; and the main camera sees
// as far to each side as on a 16:9 screen: on a narrower one (4:3) its vertical field is widened
// until its horizontal field matches (`WidthFraming`). The touch layout does without it: it hides
// this behaviour's object and frames the camera itself (`TouchFraming`).
#include "engine/core/engine.hpp"
#include "game/camera/touch_framing.hpp"

namespace game::camera {
class DesktopFraming : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);

    engine::Vec4 picture{0, 0.15f, 1, 0.75f};  // the main camera's part of the screen: x, y, width, height
    float widestAspect = 1280.0f / 540;  // of that part, on a 16:9 screen

    void tick() override;  // the main camera may change, the window its size

  private:
    WidthFraming framing_;
};
}  // namespace game::camera
