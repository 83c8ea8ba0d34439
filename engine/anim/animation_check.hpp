#pragma once
// Reads every controller file under assets/animations/ and lists every fault at once, for the
// content check that refuses broken content before the game starts.
#include <string>
#include <vector>

#include "engine/anim/controller_asset.hpp"

namespace engine {
class AssetCatalog;

// Files with a "model" key read its clips through `modelClips` (without one they are faults).
std::vector<std::string> checkAnimationFiles(const AssetCatalog& assets, const ModelClipSource* modelClips = nullptr);
}  // namespace engine
