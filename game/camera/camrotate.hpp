#pragma once
// Turns the main camera a quarter turn about its own up axis on a button press, and keeps the
// parity of the turns under "camera" in the preferences.
#include "engine/core/engine.hpp"

namespace game::camera {
class camrotate : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);

    void onFirstActive() override;
    void camrotation();
};
}  // namespace game::camera
