/*
 * Keeps renderers in groups and fills each group's instance array. A renderer stores its group and
 * slot, so leaving needs no search; both must match its place in the member list.
 */
#include "engine/render/draw_groups.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace engine {
// Material ids must stay below 2^30, or they would run into the mesh's bits. Mesh 1, material 3
// and both flags give 2^32 + 15.
std::uint64_t DrawGroups::packed(const DrawKey& key) {
    return (static_cast<std::uint64_t>(key.mesh) << 32) | (static_cast<std::uint64_t>(key.material) << 2) |
           (key.castShadows ? 2u : 0u) | (key.receiveShadows ? 1u : 0u);
}

void DrawGroups::join(MeshRenderer& r, const DrawKey& key, const Material& material) {
    if (r.group_ != MeshRenderer::notDrawn) leave(r);
    auto [it, made] = byKey_.try_emplace(packed(key), static_cast<std::uint32_t>(groups_.size()));
    if (made) groups_.push_back({.key = key, .material = &material, .members = {}, .instances = {}});
    DrawGroup& g = groups_[it->second];
    r.group_ = it->second;
    r.slot_ = static_cast<std::uint32_t>(g.members.size());
    g.members.push_back(&r);
    ++members_;
}

void DrawGroups::leave(MeshRenderer& r) {
    if (r.group_ == MeshRenderer::notDrawn) return;
    auto& members = groups_[r.group_].members;
    MeshRenderer* last = members.back();
    // The last member fills the gap. When that is r itself, its slot is rewritten here, so
    // notDrawn must be set afterwards.
    members[r.slot_] = last;
    last->slot_ = r.slot_;
    members.pop_back();
    r.group_ = r.slot_ = MeshRenderer::notDrawn;
    --members_;
}

const std::vector<DrawGroup>& DrawGroups::gather() {
    for (DrawGroup& g : groups_) {
        g.instances.resize(g.members.size());  // keeps its capacity when the group shrinks
        for (std::size_t i = 0; i < g.members.size(); ++i) {
            const MeshRenderer& r = *g.members[i];
            g.instances[i] = {r.object().worldMatrix(), r.color()};
        }
    }
    return groups_;
}
}  // namespace engine
