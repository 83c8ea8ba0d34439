#pragma once
// A battlefield of units built in code: a camera, the sun, the ground, and units of five kinds
// (body, head and weapon each), the way the game's units are put together.
#include "engine/core/engine.hpp"

namespace desktop::testing {
inline constexpr int unitKinds = 5;
void buildBattlefield(engine::Engine& engine, int units);
}  // namespace desktop::testing
