#include "game/frontend/settings_mappings.hpp"

#include <array>

namespace game::frontend::mapping {
namespace {
constexpr std::array samples = {0, 2, 4, 8};
constexpr std::array bones = {1, 2, 4};
constexpr std::array anisotropic = {engine::AnisotropicMode::off, engine::AnisotropicMode::perTexture,
                                    engine::AnisotropicMode::forcedOn};
constexpr std::array projections = {engine::ShadowProjection::closeFit, engine::ShadowProjection::stableFit};

template <class T, std::size_t N>
std::optional<T> at(const std::array<T, N>& table, int index) {
    if (index < 0 || index >= static_cast<int>(N)) return std::nullopt;
    return table[static_cast<std::size_t>(index)];
}

template <class T, std::size_t N>
std::optional<int> indexOf(const std::array<T, N>& table, T value) {
    for (std::size_t i = 0; i < N; ++i)
        if (table[i] == value) return static_cast<int>(i);
    return std::nullopt;
}
}  // namespace

std::optional<int> samplesForIndex(int index) {
    return at(samples, index);
}
std::optional<int> indexForSamples(int count) {
    return indexOf(samples, count);
}

std::optional<int> bonesForStored(int stored) {
    return at(bones, stored);
}
std::optional<int> storedForBones(int count) {
    return indexOf(bones, count);
}

std::optional<engine::AnisotropicMode> anisotropicForStored(int stored) {
    return at(anisotropic, stored);
}
int storedForAnisotropic(engine::AnisotropicMode mode) {
    return indexOf(anisotropic, mode).value_or(0);
}

std::optional<engine::ShadowProjection> projectionForStored(int stored) {
    return at(projections, stored);
}
int storedForProjection(engine::ShadowProjection projection) {
    return indexOf(projections, projection).value_or(0);
}
}  // namespace game::frontend::mapping
