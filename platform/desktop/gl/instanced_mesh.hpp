#pragma once
// Meshes in GL buffers, drawn many times in one call from a frame's shared instance stream.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/draw_groups.hpp"
#include "platform/desktop/gl/draw_stats.hpp"
#include "platform/desktop/gl/gl_handles.hpp"

namespace desktop::gl {
struct MeshVertex {
    engine::Vec3 position;
    engine::Vec3 normal;
    engine::Vec2 uv;
    engine::Vec4 tint{1, 1, 1, 1};  // see MeshGeometry::tints
};

// The render module's instances go to the GPU as they are: world matrix, then colour.
using Instance = engine::InstanceData;
static_assert(sizeof(Instance) == sizeof(engine::Mat4) + 4 * sizeof(float));

// Attribute locations shared by every scene shader.
enum Attribute : GLuint { aPosition = 0, aNormal = 1, aUv = 2, aModel = 3 /* 3..6 */, aColour = 7, aTint = 8 };

// All instances of a frame in one buffer, uploaded once and drawn from in every pass.
class InstanceStream {
  public:
    InstanceStream() : buffer_(makeBuffer()) {}
    void clear() { instances_.clear(); }
    // Appends a group's instances; returns the first one's index.
    std::size_t append(std::span<const Instance> instances);
    std::vector<Instance>& staging() { return instances_; }
    void upload();
    GLuint buffer() const { return buffer_.id(); }

  private:
    Buffer buffer_;
    std::vector<Instance> instances_;
    std::size_t capacity_ = 0;
};

class InstancedMesh {
  public:
    InstancedMesh(std::span<const MeshVertex> vertices, std::span<const std::uint32_t> indices);

    // Draws `count` instances starting at `first` of the uploaded stream in one call (GLES 3.0
    // has no base instance: the instance attributes are pointed at the group instead).
    void draw(const InstanceStream& stream, std::size_t first, std::size_t count, DrawStats& stats) const;
    // The farthest vertex from the mesh's origin.
    float radius() const { return radius_; }

  private:
    VertexArray vao_;
    Buffer vertices_;
    Buffer indices_;
    GLsizei indexCount_ = 0;
    float radius_ = 0;
};
}  // namespace desktop::gl
