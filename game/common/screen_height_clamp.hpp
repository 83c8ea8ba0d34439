#pragma once
// Keeps a world-space canvas (a unit's health bar) between two heights on the screen, given as
// fractions of the main camera's picture height, whatever the zoom: close up it does not swell
// over the units it labels, far off it stays readable. The canvas's own scale in the template is
// where it starts; the behaviour scales it from there after the camera has moved for the frame.
#include "engine/core/engine.hpp"

namespace game {
class ScreenHeightClamp : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);

    float least = 0.012f;  // of the picture's height
    float most = 0.02f;

    ScreenHeightClamp() = default;
    ScreenHeightClamp(const ScreenHeightClamp& other)
        : engine::Behaviour(other), least(other.least), most(other.most) {}

    void onFirstActive() override;
    void afterTick() override;

    // The factor on the template's scale that brings `pixels` (its height on screen at that
    // scale) within [least, most] × `pictureHeight`.
    static float factorFor(float pixels, float pictureHeight, float least, float most);

  private:
    engine::Vec3 templateScale_{1, 1, 1};
    bool facesCamera_ = false;  // the canvas on its object is turned to the camera by each layout
};
}  // namespace game
