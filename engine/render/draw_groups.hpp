#pragma once
// The renderers of the scene sorted by what they draw (mesh, material, shadow flags), kept up to
// date as renderers join, leave and change, so that a frame only copies matrices and colours
// into arrays ready for instanced drawing: no scan of the scene, no allocation.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/material.hpp"

namespace engine {
class MeshRenderer;
using MeshId = std::uint32_t;

struct DrawKey {
    MeshId mesh = 0;
    MaterialId material = 0;
    bool castShadows = true;
    bool receiveShadows = true;
    bool operator==(const DrawKey&) const = default;
};

// One instance as the GPU takes it: the object's world matrix and its colour.
struct InstanceData {
    Mat4 world{1.0f};
    Color color;
};

struct DrawGroup {
    DrawKey key;
    const Material* material = nullptr;
    std::vector<MeshRenderer*> members;
    std::vector<InstanceData> instances;  // filled by DrawGroups::gather, in member order
};

class DrawGroups {
  public:
    void join(MeshRenderer& renderer, const DrawKey& key, const Material& material);
    void leave(MeshRenderer& renderer);

    // Copies every member's world matrix and colour into its group's instances. Groups keep
    // their place once made and may be empty.
    const std::vector<DrawGroup>& gather();
    const std::vector<DrawGroup>& groups() const { return groups_; }
    std::size_t memberCount() const { return members_; }

  private:
    static std::uint64_t packed(const DrawKey& key);
    std::vector<DrawGroup> groups_;
    std::unordered_map<std::uint64_t, std::uint32_t> byKey_;
    std::size_t members_ = 0;
};
}  // namespace engine
