#pragma once
// Which component types and engine services make up the game.
#include <memory>

#include "engine/core/engine.hpp"

namespace sandkeep {
std::unique_ptr<engine::Registry> makeRegistry();
void installServices(engine::Engine& engine);
}  // namespace sandkeep
