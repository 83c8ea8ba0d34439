#pragma once
// How the settings menu's stored values and dropdown indices map to the engine's quality details.
// A stored value without a mapping gives nothing, and the engine's setting stays as it was.
#include <algorithm>
#include <limits>
#include <optional>

#include "engine/render/graphics_quality.hpp"

namespace game::frontend::mapping {
// Anti-aliasing dropdown index 0..3 <-> multisample count 0, 2, 4, 8.
std::optional<int> samplesForIndex(int index);
std::optional<int> indexForSamples(int samples);

// Stored "blendWeights" 0, 1, 2 <-> bones per skinned vertex 1, 2, 4.
std::optional<int> bonesForStored(int stored);
std::optional<int> storedForBones(int bones);

// Stored "anisotropicFiltering" 0, 1, 2 <-> off, per texture, forced on.
std::optional<engine::AnisotropicMode> anisotropicForStored(int stored);
int storedForAnisotropic(engine::AnisotropicMode mode);

// Stored "shadowProjection" 0, 1 <-> close fit, stable fit.
std::optional<engine::ShadowProjection> projectionForStored(int stored);
int storedForProjection(engine::ShadowProjection projection);

// Stored "shadowCascades" is half the cascade count, rounded toward zero. A damaged store's huge
// value gives a huge count (the engine keeps its own limit) instead of overflowing.
inline int cascadesForStored(int stored) {
    constexpr int most = std::numeric_limits<int>::max() / 2;
    return 2 * std::clamp(stored, -most, most);
}
inline int storedForCascades(int cascades) {
    return cascades / 2;
}

// "shadowDistance" keeps the slider's value truncated toward zero.
inline int storedShadowDistance(float sliderValue) {
    return static_cast<int>(sliderValue);
}
}  // namespace game::frontend::mapping
