#pragma once
// Shifts an on-screen button sideways once, by the screen's aspect ratio, so that buttons laid out
// for a 16:10 screen keep their place beside the centre line on wider and narrower screens.
#include <optional>

#include "engine/core/engine.hpp"

namespace game::camera {
// The sideways shift for a button at local x `initialPosition` on a screen of aspect `ratio`;
// none outside every band (the shift is then left as it was).
std::optional<float> buttonShift(float ratio, float initialPosition);

class fixButtonPositionOnAllResolutions : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);

    float initialPosition = 0;  // the local x the scene gave the button
    float positionFix = 0;      // the shift applied to it

    void onFirstActive() override;
};
}  // namespace game::camera
