/*
 * Hides the lock objects of open levels and loads a level scene on request. The first activation
 * selects world 1 and checks its locks once; a later call of the check reads the store again for
 * whatever world worldIndex then holds.
 */
#include "game/progression/level_select_script.hpp"

#include "engine/core/log.hpp"
#include "game/common/ad_requests.hpp"
#include "game/common/pref_keys.hpp"
#include "game/progression/lock_level.hpp"

namespace game::progression {
void LevelSelectScript::describe(engine::Registry& registry) {
    registry.add<LevelSelectScript>("LevelSelectScript")
        .op("CheckLockedLevels", &LevelSelectScript::CheckLockedLevels)
        .op("Selectlevel", &LevelSelectScript::Selectlevel);
}

void LevelSelectScript::onFirstActive() {
    worldIndex = 1;
    CheckLockedLevels();
}

void LevelSelectScript::CheckLockedLevels() {
    engine::PreferencesStore& store = engine().preferences();
    for (levelIndex = 2; levelIndex <= LockLevel::levels; ++levelIndex) {
        // Locks are only hidden here: a level whose key is not exactly 1 keeps its lock object as
        // it is.
        if (store.getInt(prefs::sceneLock(worldIndex, levelIndex)) != 1) continue;
        if (engine::SceneObject* lock = engine().objects().find("lock" + std::to_string(levelIndex)))
            lock->setActive(false);
        engine::logInfo("Unlocked");
    }
}

void LevelSelectScript::Selectlevel(const std::string& worldLevel) {
    AdRequests::fullScreen();
    engine().loadScene("scene" + worldLevel);
}
}  // namespace game::progression
