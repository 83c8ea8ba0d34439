#pragma once
// Turns a world-space canvas (a unit's health bar) to lie flat in the main camera's picture, after
// the units have turned it towards the camera for the frame. The interface draws each widget as
// the box round its corners on the screen: a bar turned only roughly to the camera comes out
// slanted, so the box of its long background is taller than the box of a shorter fill inside it.
// Flat in the picture, every box is the widget's own rectangle and the background frames the fill.
// Placed before the canvas's ScreenHeightClamp, which then measures the bar as it is drawn.
#include "engine/core/engine.hpp"

namespace game {
class PictureFacing : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);

    void afterTick() override;
};
}  // namespace game
