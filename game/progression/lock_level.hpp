#pragma once
// Seeds the world/level lock table ("scene" + world + ":" + level) with 0 for every key that is
// missing. Keys that exist keep their values, and nothing else in the store is touched: progress,
// gems and unit unlocks share the same store.
#include "engine/core/engine.hpp"

namespace game::progression {
class LockLevel : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);

    // Shape of the table, one copy for the process.
    static int worlds;  // 4
    static int levels;  // highest level number per world; 20

    // Cursor of the seeding loop.
    int worldIndex = 0;
    int levelIndex = 0;

    void onFirstActive() override;
    void LockLevels();
};
}  // namespace game::progression
