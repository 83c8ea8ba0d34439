/*
 * Picks one object from a list by scanning it once in order: among equally near candidates the
 * earlier wins, and an empty list gives back the object passed in.
 */
#include "game/battle/targeting.hpp"

#include <limits>

namespace game::battle {
engine::SceneObject* chooseTarget(const engine::Vec3& self, engine::SceneObject* current,
                                  const std::vector<engine::SceneObject*>& candidates) {
    float best = std::numeric_limits<float>::infinity();
    for (engine::SceneObject* c : candidates) {
        const float d = glm::distance(self, c->position());
        if (!(d < best)) continue;
        best = d;
        // The target is measured again for each nearer candidate, so one taken earlier in the scan
        // can hold off later ones. With no target and candidates at 8, 1.5 and 1, the scan takes
        // 8, then 1.5, and 1 no longer replaces it.
        if (!current || glm::distance(current->position(), self) > keepTargetDistance) current = c;
    }
    return current;
}

engine::SceneObject* nearestObject(const engine::Vec3& self, engine::SceneObject* best,
                                   const std::vector<engine::SceneObject*>& candidates) {
    float bestDistance = std::numeric_limits<float>::infinity();
    engine::SceneObject* found = nullptr;
    for (engine::SceneObject* c : candidates) {
        const float d = glm::distance(self, c->position());
        if (d < bestDistance) {
            bestDistance = d;
            found = c;
        }
    }
    return found ? found : best;
}
}  // namespace game::battle
