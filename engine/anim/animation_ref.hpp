#pragma once
// A reference from scene data to an animation controller file, assets/animations/NAME.json.
#include "engine/core/asset_ref.hpp"

namespace engine {
using AnimationRef = AssetRef<AssetKind::animation>;
}  // namespace engine
