#pragma once
// The GPU copies of the render module's meshes, made the first time each is drawn.
#include <memory>
#include <vector>

#include "engine/render/render_system.hpp"
#include "platform/desktop/gl/instanced_mesh.hpp"

namespace desktop {
class MeshTable {
  public:
    // The mesh of that number; nullptr (logged once) for a mesh that is not a primitive.
    const gl::InstancedMesh* get(engine::RenderSystem& render, engine::MeshId id);

  private:
    std::vector<std::unique_ptr<gl::InstancedMesh>> meshes_;
    std::vector<bool> tried_;
};

// The generator's positions, normals and uvs interleaved for the GPU.
std::vector<gl::MeshVertex> interleave(const engine::MeshGeometry& geometry);
}  // namespace desktop
