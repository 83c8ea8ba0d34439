#pragma once
// How a unit picks what it fights: the nearest enemy (keeping one within 2 units) and the
// nearest part of the opposing castle.
#include <vector>

#include "engine/core/scene_object.hpp"

namespace game::battle {
// A current target within this distance is kept even when a nearer candidate comes up.
inline constexpr float keepTargetDistance = 2.0f;

engine::SceneObject* chooseTarget(const engine::Vec3& self, engine::SceneObject* current,
                                  const std::vector<engine::SceneObject*>& candidates);
// The strictly nearest candidate; `best` when there is none.
engine::SceneObject* nearestObject(const engine::Vec3& self, engine::SceneObject* best,
                                   const std::vector<engine::SceneObject*>& candidates);
}  // namespace game::battle
