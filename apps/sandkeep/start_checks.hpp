#pragma once
// What the command line asks for that cannot be: said in one line that points the right way.
#include <string>

#include "engine/core/engine.hpp"

namespace sandkeep {
// Empty when `dir` holds the game's content (a build list), else what is wrong.
std::string contentFolderProblem(const std::string& dir);
// Empty when `scene` can be loaded, else a line that lists the scenes there are.
std::string sceneProblem(engine::Engine& engine, const std::string& scene);
}  // namespace sandkeep
