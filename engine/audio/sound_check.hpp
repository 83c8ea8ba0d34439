#pragma once
// Reads every sound file under assets/sounds/ and lists the ones that cannot be played, for
// the content check that refuses broken content before the game starts.
#include <string>
#include <vector>

namespace engine {
class AssetCatalog;

std::vector<std::string> checkSoundFiles(const AssetCatalog& assets);
}  // namespace engine
