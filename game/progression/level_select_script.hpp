#pragma once
// Shows the world/level lock table: hides the lock image ("lock" + level) of every open level of
// the world, and loads a level for the scene's buttons.
#include <string>

#include "engine/core/engine.hpp"

namespace game::progression {
class LevelSelectScript : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);

    int worldIndex = 0;  // the world whose locks are shown; 1 once active
    int levelIndex = 0;  // cursor of the lock check

    void onFirstActive() override;
    void CheckLockedLevels();
    // Asks for a full-screen ad, then loads the scene "scene" + worldLevel.
    void Selectlevel(const std::string& worldLevel);
};
}  // namespace game::progression
