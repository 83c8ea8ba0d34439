#pragma once
// Finding scene objects by their exact name, slashes included ("Show/hide units"), which the
// store's find would read as a path.
#include <string_view>

#include "engine/core/object_store.hpp"

namespace game {
// The first live object with that exact name, active or not; nullptr when there is none.
engine::SceneObject* findNamed(const engine::ObjectStore& objects, std::string_view name);
}  // namespace game
