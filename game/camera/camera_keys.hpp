#pragma once
// The battle camera's keyboard and wheel on a desktop: the arrow keys pan across the field at the
// settings' move speed, the wheel zooms along the view at their zoom speed between two heights,
// and a key makes the quarter turn of the scene's camrotate. Sits on the camera, before its
// border clamp. Still while game time stands still (start panel, menus, the end of the battle).
#include "engine/core/engine.hpp"

namespace game::camera {
class camrotate;

class CameraKeys : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);

    float lowest = 16;                       // the wheel zooms no closer than this height
    float highest = 50;                      // nor further than this one
    engine::Key turnKey = engine::Key::r;    // the quarter turn

    void onFirstActive() override;
    void tick() override;

    // World units a wheel notch zooms at zoom speed `zoomSpeed`.
    static float notchDistance(float zoomSpeed) { return zoomSpeed * 0.25f; }

  private:
    engine::Vec2 heldArrows() const;
    engine::Ref<camrotate> turner_;
};
}  // namespace game::camera
