/*
 * Turns stored values and dropdown indices into engine settings and back, through one constant
 * table per setting. The position in a table is the stored value, so reordering entries changes
 * the meaning of preferences already saved. entryAt() reads a table forwards and indexIn()
 * searches it backwards; the public functions only pick the table.
 */
#include "game/frontend/settings_mappings.hpp"

#include <array>

namespace game::frontend::mapping {
namespace {
constexpr std::array sampleCounts = {0, 2, 4, 8};
constexpr std::array boneCounts = {1, 2, 4};
constexpr std::array anisotropicModes = {engine::AnisotropicMode::off, engine::AnisotropicMode::perTexture,
                                         engine::AnisotropicMode::forcedOn};
constexpr std::array projectionModes = {engine::ShadowProjection::closeFit,
                                        engine::ShadowProjection::stableFit};

template <class T, std::size_t N>
std::optional<T> entryAt(const std::array<T, N>& table, int index) {
    // The check precedes the cast because -1 as a size_t would be a huge index.
    if (index < 0 || index >= static_cast<int>(N)) return std::nullopt;
    return table[static_cast<std::size_t>(index)];
}

template <class T, std::size_t N>
std::optional<int> indexIn(const std::array<T, N>& table, T value) {
    // In sampleCounts, 8 is found at index 3, while 3 matches nothing and gives nullopt.
    for (std::size_t i = 0; i < N; ++i)
        if (table[i] == value) return static_cast<int>(i);
    return std::nullopt;
}
}  // namespace

std::optional<int> samplesForIndex(int index) {
    return entryAt(sampleCounts, index);
}
std::optional<int> indexForSamples(int count) {
    return indexIn(sampleCounts, count);
}

std::optional<int> bonesForStored(int stored) {
    return entryAt(boneCounts, stored);
}
std::optional<int> storedForBones(int count) {
    return indexIn(boneCounts, count);
}

std::optional<engine::AnisotropicMode> anisotropicForStored(int stored) {
    return entryAt(anisotropicModes, stored);
}
int storedForAnisotropic(engine::AnisotropicMode mode) {
    // A mode outside the table would be stored as 0, the same as off.
    return indexIn(anisotropicModes, mode).value_or(0);
}

std::optional<engine::ShadowProjection> projectionForStored(int stored) {
    return entryAt(projectionModes, stored);
}
int storedForProjection(engine::ShadowProjection projection) {
    return indexIn(projectionModes, projection).value_or(0);
}
}  // namespace game::frontend::mapping
