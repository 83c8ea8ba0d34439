/*
 * Builds the triangle lists of the primitive shapes and answers for their names and boxes.
 * makePrimitive wraps an empty mesh in a MeshBuilder, and the shape's code appends rectangles,
 * discs and surfaces of revolution to it, which all go through vertex() and triangle(). Vertices
 * must be added before the triangles that use them, because triangle() reads their positions and
 * normals to choose the winding. primitiveBounds states the sizes a second time without building
 * anything, so a change of size has to be made in both places.
 */
#include "engine/render/primitive_mesh.hpp"

#include <cmath>
#include <numbers>

namespace engine {
namespace {
constexpr int kSegments = 24;     // around the Y axis
constexpr int kSphereRings = 16;  // pole to pole
constexpr int kCapRings = 8;      // pole to equator of each capsule end
constexpr float kPi = std::numbers::pi_v<float>;

class MeshBuilder {
  public:
    explicit MeshBuilder(MeshGeometry& g) : g_(g) {}

    std::uint32_t vertex(const Vec3& p, const Vec3& n, const Vec2& uv) {
        g_.positions.push_back(p);
        // The normal may have any length but zero, which cannot be normalised.
        g_.normals.push_back(glm::normalize(n));
        g_.uvs.push_back(uv);
        return static_cast<std::uint32_t>(g_.positions.size() - 1);
    }

    // Orders the corners so that the face turns the way its vertex normals point; drops
    // triangles with no area (the collapsed ones at a sphere's poles).
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        // This reference into the positions stays valid because the method adds indices only, no
        // vertices.
        const Vec3& pa = g_.positions[a];
        const Vec3 face = glm::cross(g_.positions[b] - pa, g_.positions[c] - pa);
        // The cross product is twice the triangle's area long, so a limit of 1e-12 on its square
        // drops areas below 5e-7.
        if (glm::dot(face, face) < 1e-12f) return;
        const Vec3 outward = g_.normals[a] + g_.normals[b] + g_.normals[c];
        // Swapping two corners reverses the face, so callers need not care about their order. The
        // upward disc arrives turned down and is swapped here; the downward one already fits.
        if (glm::dot(face, outward) < 0) std::swap(b, c);
        g_.indices.insert(g_.indices.end(), {a, b, c});
    }

    // The corners must go round the edge, since the split runs from a to c. Where two neighbouring
    // corners share a point, as at a cone's tip, one half has no area and is dropped while the
    // other remains.
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }

    // A flat rectangle: centre, texture-right and texture-up half axes, facing `normal`.
    void rectangle(const Vec3& centre, const Vec3& right, const Vec3& up, const Vec3& normal) {
        const std::uint32_t a = vertex(centre - right - up, normal, {0, 0});
        const std::uint32_t b = vertex(centre + right - up, normal, {1, 0});
        const std::uint32_t c = vertex(centre + right + up, normal, {1, 1});
        const std::uint32_t d = vertex(centre - right + up, normal, {0, 1});
        quad(a, b, c, d);
    }

    // Rows of rings around the Y axis, joined row to row: each row is (height, radius, normal
    // tilt as (radial part, vertical part)). Ring vertices repeat at the seam for the texture.
    void revolve(const std::vector<Vec3>& rows, const std::vector<Vec2>& normalParts, float vBottom,
                 float vTop) {
        // Indices count from the vertices already in the mesh, so a shape can be put together from
        // several calls.
        const std::uint32_t first = static_cast<std::uint32_t>(g_.positions.size());
        const float yMin = rows.front().x, yMax = rows.back().x;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const float y = rows[r].x, radius = rows[r].y;
            // The texture's v follows the height, not the distance along the surface: on a capsule
            // from −1 to 1, the row at −0.5 gets 0.25. Rows must run from bottom to top; if they
            // all lie at one height, the check avoids a division by zero.
            const float v = vBottom + (vTop - vBottom) * (yMax > yMin ? (y - yMin) / (yMax - yMin) : 0.0f);
            for (int s = 0; s <= kSegments; ++s) {
                const float angle = 2 * kPi * static_cast<float>(s) / kSegments;
                const Vec3 radial(std::cos(angle), 0, std::sin(angle));
                const Vec3 n = radial * normalParts[r].x + Vec3(0, normalParts[r].y, 0);
                vertex(radial * radius + Vec3(0, y, 0), n, {static_cast<float>(s) / kSegments, v});
            }
        }
        // 24 segments need 25 vertices per ring, as the last one repeats the first position with u
        // = 1 instead of 0.
        const std::uint32_t stride = kSegments + 1;
        for (std::uint32_t r = 0; r + 1 < rows.size(); ++r)
            for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(kSegments); ++s) {
                // For row 1, segment 2 this is first + 27; the quad then takes first + 28 beside
                // it, and first + 53 and first + 52 in the row above.
                const std::uint32_t a = first + r * stride + s;
                quad(a, a + 1, a + 1 + stride, a + stride);
            }
    }

    // A flat disc at height y facing up (+1) or down (−1).
    void disc(float y, float radius, float facing) {
        const Vec3 n(0, facing, 0);
        const std::uint32_t centre = vertex({0, y, 0}, n, {0.5f, 0.5f});
        // The rim has its own vertices even where a side ends at the same edge: these normals
        // point along Y, the side's point outwards, and sharing them would round off the edge's
        // shading.
        const std::uint32_t first = static_cast<std::uint32_t>(g_.positions.size());
        for (int s = 0; s <= kSegments; ++s) {
            const float angle = 2 * kPi * static_cast<float>(s) / kSegments;
            const float c = std::cos(angle), sn = std::sin(angle);
            vertex({c * radius, y, sn * radius}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * sn});
        }
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(kSegments); ++s)
            triangle(centre, first + s, first + s + 1);
    }

  private:
    MeshGeometry& g_;
};

// Rows of a sphere part of radius 0.5 centred at `centreY`, from latitude `from` to `to`.
void sphereRows(float centreY, float from, float to, int steps, std::vector<Vec3>& rows,
                std::vector<Vec2>& normals) {
    // Gives steps + 1 rows, both ends included, and appends them so that parts can be stacked.
    // Halfway from the south pole to the equator, at −45 degrees, the row lies about 0.354 below
    // the centre with radius 0.354.
    for (int i = 0; i <= steps; ++i) {
        const float lat = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        rows.push_back({centreY + 0.5f * std::sin(lat), 0.5f * std::cos(lat), 0});
        normals.push_back({std::cos(lat), std::sin(lat)});
    }
}

void buildBox(MeshBuilder& m) {
    const Vec3 x(0.5f, 0, 0), y(0, 0.5f, 0), z(0, 0, 0.5f);
    // Texture right and up as seen from outside each face, with +Y (or +Z) as up.
    m.rectangle(-z, x, y, {0, 0, -1});
    // Seen from the +Z side with +Y up, +X lies to the left, so the texture's right is −x here.
    m.rectangle(z, -x, y, {0, 0, 1});
    m.rectangle(x, z, y, {1, 0, 0});
    m.rectangle(-x, -z, y, {-1, 0, 0});
    m.rectangle(y, x, z, {0, 1, 0});
    m.rectangle(-y, x, -z, {0, -1, 0});
}

void buildCylinder(MeshBuilder& m) {
    m.revolve({{-1, 0.5f, 0}, {1, 0.5f, 0}}, {{1, 0}, {1, 0}}, 0, 1);
    m.disc(1, 0.5f, 1);
    m.disc(-1, 0.5f, -1);
}

void buildCone(MeshBuilder& m) {
    // The slanted side's normal leans up by the slope: radius 0.5 over height 1.
    const Vec2 slant = glm::normalize(Vec2(1.0f, 0.5f));
    // The tip is a full ring of radius 0, not one shared vertex, so that each side keeps its own
    // normal up to the point.
    m.revolve({{-0.5f, 0.5f, 0}, {0.5f, 0, 0}}, {slant, slant}, 0, 1);
    m.disc(-0.5f, 0.5f, -1);
}

void buildSphere(MeshBuilder& m) {
    std::vector<Vec3> rows;
    std::vector<Vec2> normals;
    sphereRows(0, -kPi / 2, kPi / 2, kSphereRings, rows, normals);
    m.revolve(rows, normals, 0, 1);
}

void buildCapsule(MeshBuilder& m) {
    std::vector<Vec3> rows;
    std::vector<Vec2> normals;
    // The lower half must come first to keep the rows rising. It ends at y = −0.5 and the upper
    // half starts at y = 0.5, both with radius 0.5 and level normals, so the quads between them
    // form a straight side.
    sphereRows(-0.5f, -kPi / 2, 0, kCapRings, rows, normals);
    sphereRows(0.5f, 0, kPi / 2, kCapRings, rows, normals);  // the step between the ends is the straight part
    m.revolve(rows, normals, 0, 1);
}
}  // namespace

const char* primitiveName(PrimitiveShape shape) {
    switch (shape) {
        case PrimitiveShape::box:
            return "box";
        case PrimitiveShape::cylinder:
            return "cylinder";
        case PrimitiveShape::cone:
            return "cone";
        case PrimitiveShape::sphere:
            return "sphere";
        case PrimitiveShape::capsule:
            return "capsule";
        case PrimitiveShape::plane:
            return "plane";
        case PrimitiveShape::quad:
            return "quad";
    }
    // Reached only by a value that is none of the named shapes.
    return "";
}

// The match is exact, including case. It searches the names primitiveName gives, so the two
// directions cannot drift apart.
std::optional<PrimitiveShape> primitiveFromName(std::string_view name) {
    for (PrimitiveShape s : allPrimitiveShapes)
        if (name == primitiveName(s)) return s;
    return std::nullopt;
}

MeshBounds MeshGeometry::bounds() const {
    if (positions.empty()) return {};
    // Starting from a real position, not from zero, keeps the origin out of the box of a mesh that
    // lies away from it.
    MeshBounds b{positions.front(), positions.front()};
    for (const Vec3& p : positions) {
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

MeshGeometry makePrimitive(PrimitiveShape shape) {
    MeshGeometry g;
    MeshBuilder m(g);
    switch (shape) {
        case PrimitiveShape::box:
            buildBox(m);
            break;
        case PrimitiveShape::cylinder:
            buildCylinder(m);
            break;
        case PrimitiveShape::cone:
            buildCone(m);
            break;
        case PrimitiveShape::sphere:
            buildSphere(m);
            break;
        case PrimitiveShape::capsule:
            buildCapsule(m);
            break;
        case PrimitiveShape::plane:
            // The axes are half sizes: 5 each way makes the 10 × 10 plane.
            m.rectangle({0, 0, 0}, {5, 0, 0}, {0, 0, 5}, {0, 1, 0});
            break;
        case PrimitiveShape::quad:
            m.rectangle({0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
            break;
    }
    return g;
}

MeshBounds primitiveBounds(PrimitiveShape shape) {
    switch (shape) {
        case PrimitiveShape::box:
        case PrimitiveShape::sphere:
        case PrimitiveShape::cone:
            return {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
        case PrimitiveShape::cylinder:
        case PrimitiveShape::capsule:
            return {{-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}};
        case PrimitiveShape::plane:
            return {{-5, 0, -5}, {5, 0, 5}};
        case PrimitiveShape::quad:
            return {{-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}};
    }
    return {};
}
}  // namespace engine
