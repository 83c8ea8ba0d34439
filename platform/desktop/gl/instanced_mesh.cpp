/*
 * Draws meshes from static vertex and index buffers, taking each copy's matrix and colour from one
 * shared stream. A frame gathers instances with append(), sends them with upload(), and then
 * draw() picks a run by the index append() returned. The per-vertex layout is recorded in a mesh's
 * vertex array once, at construction, while the instance pointers are set again at each draw
 * because they depend on where the run starts.
 */
#include "platform/desktop/gl/instanced_mesh.hpp"

#include <algorithm>
#include <cstddef>

namespace desktop::gl {
namespace {
const void* offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Needs the mesh's vertex array and its vertex buffer bound: each pointer call records the buffer
// bound at that moment.
void vertexAttributes() {
    constexpr GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(aPosition);
    glVertexAttribPointer(aPosition, 3, GL_FLOAT, GL_FALSE, stride, offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(aNormal);
    glVertexAttribPointer(aNormal, 3, GL_FLOAT, GL_FALSE, stride, offset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(aUv);
    glVertexAttribPointer(aUv, 2, GL_FLOAT, GL_FALSE, stride, offset(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(aTint);
    glVertexAttribPointer(aTint, 4, GL_FLOAT, GL_FALSE, stride, offset(offsetof(MeshVertex, tint)));
    // A mat4 attribute fills four consecutive locations, one per column. Divisor 1 advances it
    // once per instance instead of once per vertex.
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(aModel + column);
        glVertexAttribDivisor(aModel + column, 1);
    }
    glEnableVertexAttribArray(aColour);
    glVertexAttribDivisor(aColour, 1);
}

void pointInstancesAt(std::size_t first) {
    constexpr GLsizei stride = sizeof(Instance);
    // An instance is 80 bytes, so a run starting at 10 has base 800, and column 2 of its matrix is
    // read from byte 832.
    const std::size_t base = first * sizeof(Instance);
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(aModel + column, 4, GL_FLOAT, GL_FALSE, stride,
                              offset(base + offsetof(Instance, world) + column * sizeof(engine::Vec4)));
    glVertexAttribPointer(aColour, 4, GL_FLOAT, GL_FALSE, stride, offset(base + offsetof(Instance, color)));
}
}  // namespace

std::size_t InstanceStream::append(std::span<const Instance> instances) {
    const std::size_t first = instances_.size();
    instances_.insert(instances_.end(), instances.begin(), instances.end());
    return first;
}

void InstanceStream::upload() {
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
    if (instances_.size() > capacity_) {
        // Room is doubled to avoid reallocating while counts creep up: 100 instances make room for
        // 200, and a later frame of 150 reuses it.
        capacity_ = instances_.size() * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Instance)), nullptr,
                     GL_STREAM_DRAW);
    }
    if (!instances_.empty())
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
                        instances_.data());
}

InstancedMesh::InstancedMesh(std::span<const MeshVertex> vertices, std::span<const std::uint32_t> indices)
    : vao_(makeVertexArray()),
      vertices_(makeBuffer()),
      indices_(makeBuffer()),
      indexCount_(static_cast<GLsizei>(indices.size())) {
    for (const MeshVertex& v : vertices) radius_ = std::max(radius_, glm::length(v.position));
    glBindVertexArray(vao_.id());
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(),
                 GL_STATIC_DRAW);
    vertexAttributes();
    // The index buffer binding belongs to the vertex array, so it is made while that array is
    // bound and draw() need not repeat it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
}

void InstancedMesh::draw(const InstanceStream& stream, std::size_t first, std::size_t count,
                         DrawStats& stats) const {
    if (count == 0 || indexCount_ == 0) return;
    glBindVertexArray(vao_.id());
    glBindBuffer(GL_ARRAY_BUFFER, stream.buffer());
    pointInstancesAt(first);
    stats.drawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, static_cast<GLsizei>(count));
    glBindVertexArray(0);
}
}  // namespace desktop::gl
