#pragma once
// Reads a binary glTF 2.0 file (.glb) into a ModelAsset with tinygltf. The file must carry all
// it needs in its own binary chunk: buffers that name other files, images and textures, skins
// and morph targets are refused, so that a model never reads anything beside itself.
#include <cstddef>
#include <filesystem>
#include <span>
#include <string>

#include "engine/model/model_asset.hpp"

namespace engine {
// Larger files are refused before they are read: a model of the game is a few kilobytes.
inline constexpr std::size_t maxModelFileBytes = 16u << 20;

// Throws ContentError listing every fault, each line starting with `source`.
ModelAsset readModel(std::span<const unsigned char> bytes, const std::string& name, const std::string& source);
ModelAsset readModelFile(const std::filesystem::path& file, const std::string& name);
}  // namespace engine
