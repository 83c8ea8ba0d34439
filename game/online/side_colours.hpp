#pragma once
// Both sides' units and castles are copies of the same templates; each wears its side's colours,
// the master client's red and the client's blue: every piece drawn with a team material takes
// that side's one (the unit models' "team" and "team trim", the castle models' flags).
#include "engine/core/asset_ref.hpp"
#include "engine/core/scene_object.hpp"

namespace game::online {
void wearSideColours(engine::SceneObject& root, bool mastersSide);

// A troop card's portrait in the player's own side's colours: the troop list names the blue
// portraits (the campaign's, the client's side); the master client's red ones sit beside them as
// "<name> red" (assets/sprites, drawn by tools/make-sprites).
engine::SpriteRef sidePortrait(const engine::SpriteRef& portrait, bool mastersSide);
}  // namespace game::online
