/*
 * Uploads a mesh to the GPU on first request and returns the same copy afterwards. get() takes the
 * geometry from a model or builds it from a primitive shape, and upload() interleaves and stores
 * it.
 */
#include "platform/desktop/mesh_table.hpp"

#include "engine/core/log.hpp"

namespace desktop {
std::vector<gl::MeshVertex> interleave(const engine::MeshGeometry& g) {
    std::vector<gl::MeshVertex> out(g.positions.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i].position = g.positions[i];
        // Positions set the vertex count; shorter arrays are filled up with an upward normal, a
        // zero uv and the vertex's default tint.
        out[i].normal = i < g.normals.size() ? g.normals[i] : engine::Vec3(0, 1, 0);
        out[i].uv = i < g.uvs.size() ? g.uvs[i] : engine::Vec2(0, 0);
        if (i < g.tints.size()) out[i].tint = g.tints[i];
    }
    return out;
}

const gl::InstancedMesh* MeshTable::get(engine::RenderSystem& render, engine::MeshId id) {
    if (id >= meshes_.size()) {
        meshes_.resize(id + 1);
        tried_.resize(id + 1, false);
    }
    if (meshes_[id] || tried_[id]) return meshes_[id].get();
    // Marked before the lookup, so a failed mesh returns nullptr from then on without another
    // search or log line.
    tried_[id] = true;
    if (const engine::MeshGeometry* model = render.geometry(id)) return upload(id, *model);
    const auto shape = render.primitiveOf(id);
    if (!shape) {
        engine::logError("mesh '{}' is neither a primitive shape nor part of a model; it is not drawn",
                         render.meshName(id));
        return nullptr;
    }
    return upload(id, engine::makePrimitive(*shape));
}

const gl::InstancedMesh* MeshTable::upload(engine::MeshId id, const engine::MeshGeometry& geometry) {
    const auto vertices = interleave(geometry);
    // Held by unique_ptr, so pointers already handed out survive a resize of the table.
    meshes_[id] = std::make_unique<gl::InstancedMesh>(vertices, geometry.indices);
    return meshes_[id].get();
}
}  // namespace desktop
