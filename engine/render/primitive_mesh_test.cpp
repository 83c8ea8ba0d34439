/*
 * Checks each primitive by its geometry instead of by stored vertex lists. Three parameterised
 * tests run once per entry of shapeCases: one looks at array sizes and ranges, one at the winding
 * of each triangle, and one compares the box with primitiveBounds and the volume or area with the
 * true figure. A last test takes the shape names there and back.
 */
#include "engine/render/primitive_mesh.hpp"

#include <gtest/gtest.h>

#include <numbers>

namespace engine {
namespace {
constexpr float kPi = std::numbers::pi_v<float>;

// Volume enclosed by a closed triangle mesh (divergence theorem): positive only when every
// face turns outwards, and close to the true solid's volume only when the shape is right.
float enclosedVolume(const MeshGeometry& g) {
    float sixTimes = 0;
    for (std::size_t i = 0; i < g.indices.size(); i += 3) {
        const Vec3& a = g.positions[g.indices[i]];
        const Vec3& b = g.positions[g.indices[i + 1]];
        const Vec3& c = g.positions[g.indices[i + 2]];
        // Each term is six times the signed volume of the tetrahedron between the origin and the
        // triangle. Parts outside the solid cancel out when the mesh is closed, and a face turned
        // inwards lowers the sum.
        sixTimes += glm::dot(a, glm::cross(b, c));
    }
    return sixTimes / 6;
}

// Sum of triangle areas projected on the outward side of `axis` (signed).
float facingArea(const MeshGeometry& g, const Vec3& axis) {
    float twice = 0;
    for (std::size_t i = 0; i < g.indices.size(); i += 3) {
        const Vec3& a = g.positions[g.indices[i]];
        // Each cross product is twice the triangle's area long. The plane's two triangles give 100
        // each along +Y, so 200 halves to its area of 100; triangles facing the other way would
        // subtract.
        twice +=
            glm::dot(glm::cross(g.positions[g.indices[i + 1]] - a, g.positions[g.indices[i + 2]] - a), axis);
    }
    return twice / 2;
}

struct ShapeCase {
    PrimitiveShape shape;
    bool closed;
    float expected;  // volume of a closed shape, area of an open one
};

// Volumes of the true solids; the meshes approximate round shapes with 24 sides.
const ShapeCase shapeCases[] = {
    {PrimitiveShape::box, true, 1.0f},
    {PrimitiveShape::sphere, true, 4.0f / 3 * kPi * 0.125f},
    {PrimitiveShape::cylinder, true, kPi * 0.25f * 2},
    {PrimitiveShape::capsule, true, kPi * 0.25f * 1 + 4.0f / 3 * kPi * 0.125f},
    {PrimitiveShape::cone, true, kPi * 0.25f / 3},
    {PrimitiveShape::plane, false, 100.0f},
    {PrimitiveShape::quad, false, 1.0f},
};

// GoogleTest finds this by name and uses it to describe the parameter when a case fails.
void PrintTo(const ShapeCase& c, std::ostream* out) {
    *out << primitiveName(c.shape) << (c.closed ? ", volume " : ", area ") << c.expected;
}

class PrimitiveShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PrimitiveShapes, AreWellFormed) {
    const MeshGeometry g = makePrimitive(GetParam().shape);
    ASSERT_FALSE(g.positions.empty());
    ASSERT_EQ(g.normals.size(), g.positions.size());
    ASSERT_EQ(g.uvs.size(), g.positions.size());
    ASSERT_EQ(g.indices.size() % 3, 0u);
    // An assertion that stops the test, since the other tests use these indices to look up
    // positions.
    for (std::uint32_t i : g.indices) ASSERT_LT(i, g.positions.size());
    for (const Vec3& n : g.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
    for (const Vec2& uv : g.uvs) {
        EXPECT_GE(uv.x, 0.0f);
        EXPECT_LE(uv.x, 1.0f);
        EXPECT_GE(uv.y, 0.0f);
        EXPECT_LE(uv.y, 1.0f);
    }
}

TEST_P(PrimitiveShapes, FacesTurnTheWayTheirNormalsPoint) {
    const MeshGeometry g = makePrimitive(GetParam().shape);
    for (std::size_t i = 0; i < g.indices.size(); i += 3) {
        const std::uint32_t a = g.indices[i], b = g.indices[i + 1], c = g.indices[i + 2];
        const Vec3 face = glm::cross(g.positions[b] - g.positions[a], g.positions[c] - g.positions[a]);
        ASSERT_GT(glm::length(face), 0.0f) << "triangle " << i / 3 << " has no area";
        EXPECT_GT(glm::dot(face, g.normals[a] + g.normals[b] + g.normals[c]), 0.0f) << "triangle " << i / 3;
    }
}

TEST_P(PrimitiveShapes, HaveTheDocumentedSizeAndVolume) {
    const ShapeCase& c = GetParam();
    const MeshGeometry g = makePrimitive(c.shape);
    const MeshBounds b = g.bounds(), want = primitiveBounds(c.shape);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(b.min[k], want.min[k], 1e-5f) << "axis " << k;
        EXPECT_NEAR(b.max[k], want.max[k], 1e-5f) << "axis " << k;
    }
    if (c.closed) {
        // A 24-sided outline encloses about 1.1 % less than its circle, and the rings of the round
        // ends lose a little more, so the volume may differ by 3 %.
        EXPECT_NEAR(enclosedVolume(g), c.expected, c.expected * 0.03f);
    } else {
        const Vec3 facing = c.shape == PrimitiveShape::plane ? Vec3(0, 1, 0) : Vec3(0, 0, -1);
        EXPECT_NEAR(facingArea(g, facing), c.expected, 1e-4f);
    }
}

// The shape's name becomes the end of the test's name, which must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(All, PrimitiveShapes, ::testing::ValuesIn(shapeCases),
                         [](const auto& info) { return std::string(primitiveName(info.param.shape)); });

TEST(PrimitiveNames, RoundTripAndRejectOthers) {
    for (PrimitiveShape s : allPrimitiveShapes) EXPECT_EQ(primitiveFromName(primitiveName(s)), s);
    EXPECT_FALSE(primitiveFromName("Box").has_value());
    EXPECT_FALSE(primitiveFromName("").has_value());
}
}  // namespace
}  // namespace engine
