#pragma once
#include "apps/sandkeep/options.hpp"
#include "engine/core/engine.hpp"

namespace sandkeep {
// Loads the first scene and runs frames until the run's bound, a quit, or the window closes.
int run(engine::Engine& engine, const Options& options);
}  // namespace sandkeep
