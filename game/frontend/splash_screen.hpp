#pragma once
// The splash: the first scene of the build shows the game's title and moves on to the main menu.
#include "engine/core/engine.hpp"

namespace game::frontend {
class SplashScreen : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);

    static constexpr float showSeconds = 3;

    void onFirstActive() override;
    engine::Routine loadMenu();
};
}  // namespace game::frontend
