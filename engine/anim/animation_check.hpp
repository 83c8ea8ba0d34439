#pragma once
// Reads every controller file under assets/animations/ and lists every fault at once, for the
// content check that refuses broken content before the game starts.
#include <string>
#include <vector>

namespace engine {
class AssetCatalog;

std::vector<std::string> checkAnimationFiles(const AssetCatalog& assets);
}  // namespace engine
