/*
 * Fills gaps in the lock table on first activation, walking every world and its levels and writing
 * a 0 where a key is absent.
 */
#include "game/progression/lock_level.hpp"

#include "game/common/pref_keys.hpp"

namespace game::progression {
int LockLevel::worlds = 4;
int LockLevel::levels = 20;

void LockLevel::describe(engine::Registry& registry) {
    registry.add<LockLevel>("LockLevel").op("LockLevels", &LockLevel::LockLevels);
}

void LockLevel::onFirstActive() {
    LockLevels();
}

// With 4 worlds and levels 2 to 20, this visits 4 * 19 = 76 keys.
void LockLevel::LockLevels() {
    engine::PreferencesStore& store = engine().preferences();
    // Level 1 of a world has no key: it is always open.
    for (worldIndex = 1; worldIndex <= worlds; ++worldIndex)
        for (levelIndex = 2; levelIndex <= levels; ++levelIndex) {
            const std::string key = prefs::sceneLock(worldIndex, levelIndex);
            if (!store.hasKey(key)) store.setInt(key, 0);
        }
}
}  // namespace game::progression
