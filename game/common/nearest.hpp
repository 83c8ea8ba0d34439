#pragma once
// The nearest of a set of scene objects, by straight-line distance; on a tie the one listed first.
#include <vector>

#include "engine/core/scene_object.hpp"

namespace game {
struct Nearest {
    engine::SceneObject* object = nullptr;  // none when the set is empty
    float distance = 0;
};

Nearest nearestOf(const engine::Vec3& from, const std::vector<engine::SceneObject*>& candidates);
}  // namespace game
