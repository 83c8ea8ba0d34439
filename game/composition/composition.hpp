#pragma once
// Which component types and engine services make up the game.
#include <memory>

#include "engine/core/engine.hpp"

namespace sandkeep {
std::unique_ptr<engine::Registry> makeRegistry();
void registerGameTypes(engine::Registry& registry);
// `touchLayout`: the battle scenes show their touch controls (--touch or a touch screen).
void installServices(engine::Engine& engine, bool touchLayout);
}  // namespace sandkeep
