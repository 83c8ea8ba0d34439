#pragma once
// Decodes every sound file under assets/sounds/ with the game's limits and lists the ones that
// cannot be played, for the content check that refuses broken content before the game starts.
#include <string>
#include <vector>

namespace engine {
class AssetCatalog;

std::vector<std::string> checkSoundFiles(const AssetCatalog& assets);
}  // namespace engine
