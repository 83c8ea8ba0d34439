/*
 * Holds the current quality details, which start from a preset and can then be adjusted singly.
 * setPreset replaces the set as a whole, while the single setters pass their value through change,
 * which counts real differences only. A preset counts as a change even when it is the current one.
 */
#include "engine/render/graphics_quality.hpp"

#include <algorithm>
#include <stdexcept>

namespace engine {
namespace {
// The largest supported value not above `v`, or the lowest one.
int roundDownTo(int v, std::initializer_list<int> supported) {
    // Starting from the first entry covers values below the whole list, and the list must ascend.
    // From {0, 2, 4, 8}, 3 gives 2 and -1 gives 0.
    int pick = *supported.begin();
    for (int s : supported)
        if (s <= v) pick = s;
    return pick;
}

using enum AnisotropicMode;
using enum ShadowProjection;
}  // namespace

const std::vector<QualityPreset>& GraphicsQuality::builtInPresets() {
    // name, {samples, vsync, mip limit, bones, anisotropic, shadow distance, cascades, projection}
    static const std::vector<QualityPreset> presets = {
        {"Very low", {0, 0, 2, 1, off, 15, 0, closeFit}},
        {"Low", {0, 0, 1, 2, off, 25, 0, stableFit}},
        {"Medium", {0, 1, 0, 2, perTexture, 40, 2, stableFit}},
        {"High", {2, 1, 0, 4, perTexture, 70, 2, stableFit}},
        {"Very high", {4, 1, 0, 4, forcedOn, 100, 4, stableFit}},
        {"Ultra", {8, 1, 0, 4, forcedOn, 150, 4, stableFit}},
    };
    return presets;
}

int GraphicsQuality::defaultPreset() {
    // An index into builtInPresets, counted from 0: "High".
    return 3;
}

GraphicsQuality::GraphicsQuality() : GraphicsQuality(builtInPresets(), defaultPreset()) {}

GraphicsQuality::GraphicsQuality(std::vector<QualityPreset> presets, int startPreset)
    : presets_(std::move(presets)) {
    // Must come before setPreset, whose clamp needs an upper bound of at least 0.
    if (presets_.empty()) throw std::invalid_argument("graphics quality needs at least one preset");
    setPreset(startPreset);
    // setPreset has just counted the starting preset; the count begins after it.
    changes_ = 0;
}

std::vector<std::string> GraphicsQuality::presetNames() const {
    std::vector<std::string> names;
    for (const auto& p : presets_) names.push_back(p.name);
    return names;
}

void GraphicsQuality::setPreset(int index, bool applyCostlyChanges) {
    // An index out of range takes the nearest preset: 9 of six becomes 5.
    preset_ = std::clamp(index, 0, static_cast<int>(presets_.size()) - 1);
    QualityDetails next = presets_[static_cast<std::size_t>(preset_)].details;
    // The sample count is the one detail held back as costly; the current one stays, even if it
    // came from a single setter.
    if (!applyCostlyChanges) next.multisampleCount = details_.multisampleCount;
    details_ = next;
    ++changes_;
}

template <class T>
void GraphicsQuality::change(T& detail, T value) {
    // The value arrives already adjusted, so asking for 3 samples while 2 are set counts as no
    // change.
    if (detail == value) return;
    detail = value;
    ++changes_;
}

void GraphicsQuality::setMultisampleCount(int samples) {
    change(details_.multisampleCount, roundDownTo(samples, {0, 2, 4, 8}));
}
void GraphicsQuality::setVsyncCount(int count) {
    change(details_.vsyncCount, std::clamp(count, 0, maxVsyncCount));
}
void GraphicsQuality::setTextureMipmapLimit(int limit) {
    change(details_.textureMipmapLimit, std::clamp(limit, 0, maxTextureMipmapLimit));
}
void GraphicsQuality::setBonesPerVertex(int bones) {
    change(details_.bonesPerVertex, roundDownTo(bones, {1, 2, 4}));
}
void GraphicsQuality::setAnisotropic(AnisotropicMode mode) {
    change(details_.anisotropic, mode);
}
void GraphicsQuality::setShadowDistance(float distance) {
    change(details_.shadowDistance, std::max(distance, 0.0f));
}
void GraphicsQuality::setShadowCascades(int cascades) {
    change(details_.shadowCascades, roundDownTo(cascades, {0, 2, 4}));
}
void GraphicsQuality::setShadowProjection(ShadowProjection projection) {
    change(details_.shadowProjection, projection);
}
}  // namespace engine
