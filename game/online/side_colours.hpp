#pragma once
// Both sides' units and castles are copies of the same templates; each wears its side's colours,
// the master client's red and the client's blue: every piece drawn with a team material takes
// that side's one (the unit models' "team" and "team trim", the castle models' flags).
#include "engine/core/scene_object.hpp"

namespace game::online {
void wearSideColours(engine::SceneObject& root, bool mastersSide);
}  // namespace game::online
