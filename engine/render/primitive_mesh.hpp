#pragma once
// The primitive shapes every scene is built from, as triangle lists the renderer uploads and the
// colliders and walk-mesh baking read. Pure functions: each call builds a fresh mesh.
//
// Sizes in object space (before the object's scale), centred on the origin:
//   box       1 × 1 × 1 cube
//   sphere    diameter 1
//   cylinder  diameter 1, height 2 (y from −1 to 1)
//   capsule   diameter 1, height 2 (hemispheres end at y = ±1)
//   cone      base diameter 1 at y = −0.5, tip at y = 0.5
//   plane     10 × 10 on the XZ plane (y = 0), facing +Y
//   quad      1 × 1 on the XY plane (z = 0), facing −Z (towards a camera looking along +Z)
//
// Winding: for every triangle (a, b, c), cross(b − a, c − a) points out of the surface, along
// the vertex normals. Seen through our left-handed view and GL-ready projection, front faces
// therefore come out clockwise on screen (the renderer sets glFrontFace(GL_CW)).
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {
enum class PrimitiveShape : std::uint8_t { box, cylinder, cone, sphere, capsule, plane, quad };

inline constexpr PrimitiveShape allPrimitiveShapes[] = {
    PrimitiveShape::box,     PrimitiveShape::cylinder, PrimitiveShape::cone, PrimitiveShape::sphere,
    PrimitiveShape::capsule, PrimitiveShape::plane,    PrimitiveShape::quad};

// The mesh name scene data uses ("box", "cylinder", ...).
const char* primitiveName(PrimitiveShape shape);
std::optional<PrimitiveShape> primitiveFromName(std::string_view name);

struct MeshBounds {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};
    Vec3 centre() const { return (min + max) * 0.5f; }
    Vec3 halfExtents() const { return (max - min) * 0.5f; }
};

struct MeshGeometry {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;           // unit length, one per position
    std::vector<Vec2> uvs;               // 0..1, one per position
    // Colours painted on the vertices (models): rgb is the vertex's own colour, a how much of the
    // renderer's colour tints it (1: drawn in the renderer's colour times rgb; 0: its own colour).
    // Empty: every vertex (1, 1, 1, 1), the renderer's colour alone, as for the primitives.
    std::vector<Vec4> tints;
    std::vector<std::uint32_t> indices;  // three per triangle

    std::size_t triangleCount() const { return indices.size() / 3; }
    MeshBounds bounds() const;
};

MeshGeometry makePrimitive(PrimitiveShape shape);

// The object-space box of a primitive, without building it (what colliders size themselves by).
MeshBounds primitiveBounds(PrimitiveShape shape);
}  // namespace engine
