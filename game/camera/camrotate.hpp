#pragma once
// Turns the main camera a quarter turn to the right on a button press (round the point of the
// ground it looks at, so the field stays in view), and keeps the parity of the turns under
// "camera" in the preferences.
#include "engine/core/engine.hpp"

namespace game::camera {
class camrotate : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);

    void onFirstActive() override;
    void camrotation();
};
}  // namespace game::camera
