#pragma once
// The GPU copies of the render module's meshes, made the first time each is drawn.
#include <memory>
#include <vector>

#include "engine/render/render_system.hpp"
#include "platform/desktop/gl/instanced_mesh.hpp"

namespace desktop {
class MeshTable {
  public:
    // The mesh of that number: a primitive, or one a model added; nullptr (logged once) for
    // any other name.
    const gl::InstancedMesh* get(engine::RenderSystem& render, engine::MeshId id);

  private:
    const gl::InstancedMesh* upload(engine::MeshId id, const engine::MeshGeometry& geometry);

    std::vector<std::unique_ptr<gl::InstancedMesh>> meshes_;
    std::vector<bool> tried_;
};

// The generator's positions, normals and uvs interleaved for the GPU.
std::vector<gl::MeshVertex> interleave(const engine::MeshGeometry& geometry);
}  // namespace desktop
