#pragma once
#include <string>

namespace sandkeep {
// The content folder: the one given, else $SANDKEEP_ASSETS, else assets/ beside the build
// folder of the program, else ./assets.
std::string findAssetsDir(const std::string& given);
}  // namespace sandkeep
