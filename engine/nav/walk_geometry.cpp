/*
 * Turns scene boxes into the world-space input of a walk mesh bake. The gather pass visits the
 * live objects and skips components that are not in use; walkable boxes are appended as triangles
 * to shared vertex and index arrays, while obstacles become convex xz footprints with a height
 * range. Both kinds number their box corners the same way, which the face table depends on.
 */
#include "engine/nav/walk_geometry.hpp"

#include <algorithm>
#include <array>

#include "engine/core/object_store.hpp"
#include "engine/nav/walk_surfaces.hpp"

namespace engine {
namespace {
// Corner i of a unit box has x, y, z from bits 0, 1, 2 (0 is the low side).
Vec3 corner(const Vec3& center, const Vec3& size, int i) {
    return center + size * Vec3((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
}

struct Face {
    std::array<int, 4> corners;  // a ring of corner numbers
    Vec3 normal;                 // outwards, local space
};
// The rings need not share a winding, because addWalkable compares each with its normal: 2, 3, 7
// turns towards -y although its normal is +y, so under an identity transform that face is written
// flipped, as 2, 7, 3 and 2, 6, 7.
constexpr Face kFaces[] = {
    {{2, 3, 7, 6}, {0, 1, 0}},  {{0, 4, 5, 1}, {0, -1, 0}}, {{1, 5, 7, 3}, {1, 0, 0}},
    {{0, 2, 6, 4}, {-1, 0, 0}}, {{4, 6, 7, 5}, {0, 0, 1}},  {{0, 1, 3, 2}, {0, 0, -1}},
};

// Whether the component is active, or will be once a scene being loaded goes live.
bool inUse(const Component& c) {
    if (!c.enabled()) return false;
    for (const SceneObject* o = &c.object(); o; o = o->parent())
        if (!o->activeSelf()) return false;
    return true;
}

// The convex outline of points on the xz plane (Andrew's monotone chain), counter-clockwise.
std::vector<Vec2> outline(std::vector<Vec2> points) {
    std::sort(points.begin(), points.end(),
              [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    const auto turn = [](Vec2 o, Vec2 a, Vec2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<Vec2> hull(points.size() * 2);
    std::size_t k = 0;
    // A turn of zero also pops, so duplicate and collinear points drop out; an upright box
    // projects each ground corner twice.
    for (const Vec2& p : points) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    // Starts at the second-last point, as the last already ends the lower chain, and low keeps
    // that end from being popped. The points must not be empty.
    for (std::size_t i = points.size() - 1, low = k + 1; i-- > 0;) {
        while (k >= low && turn(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    // The upper chain ends on the starting point again, so the repeat is dropped.
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}
}  // namespace

void WalkGeometry::addWalkable(const Mat4& world, const Vec3& center, const Vec3& size) {
    const bool flat = size.y == 0;
    // Taken before the eight corners are appended, so that the indices refer to this box's own
    // vertices.
    const int base = static_cast<int>(vertices.size() / 3);
    for (int i = 0; i < 8; ++i) {
        const Vec3 p = Vec3(world * Vec4(corner(center, size, i), 1));
        vertices.insert(vertices.end(), {p.x, p.y, p.z});
    }
    const auto at = [&](int i) {
        return Vec3(vertices[3 * (base + i)], vertices[3 * (base + i) + 1], vertices[3 * (base + i) + 2]);
    };
    for (const Face& f : kFaces) {
        if (flat && f.normal.y <= 0) continue;
        const auto [a, b, c, d] = f.corners;
        const Vec3 outwards = Vec3(world * Vec4(f.normal, 0));
        // Only the sign counts, so uneven scale does no harm; a mirroring transform reverses the
        // ring and is caught here.
        const bool keep = glm::dot(glm::cross(at(b) - at(a), at(c) - at(a)), outwards) >= 0;
        if (keep)
            triangles.insert(triangles.end(), {base + a, base + b, base + c, base + a, base + c, base + d});
        else
            triangles.insert(triangles.end(), {base + a, base + c, base + b, base + a, base + d, base + c});
    }
}

void WalkGeometry::addObstacle(const Mat4& world, const Vec3& center, const Vec3& size) {
    Obstacle o;
    std::vector<Vec2> ground;
    o.low = 1e30f;
    o.high = -1e30f;
    for (int i = 0; i < 8; ++i) {
        const Vec3 p = Vec3(world * Vec4(corner(center, size, i), 1));
        ground.emplace_back(p.x, p.z);
        o.low = std::min(o.low, p.y);
        o.high = std::max(o.high, p.y);
    }
    for (const Vec2& p : outline(ground)) o.footprint.insert(o.footprint.end(), {p.x, 0.0f, p.y});
    // Nine floats are three corners; a box seen edge-on from above gives fewer and covers no
    // ground.
    if (o.footprint.size() >= 9) obstacles.push_back(std::move(o));
}

WalkGeometry WalkGeometry::gather(const ObjectStore& store) {
    WalkGeometry g;
    for (const SceneObject* o : store.liveObjects()) {
        for (const auto& c : o->components()) {
            if (!inUse(*c)) continue;
            if (const auto* w = dynamic_cast<const WalkableSurface*>(c.get()))
                g.addWalkable(o->worldMatrix(), w->center, w->size);
            else if (const auto* x = dynamic_cast<const WalkObstacle*>(c.get()))
                g.addObstacle(o->worldMatrix(), x->center, x->size);
        }
    }
    return g;
}
}  // namespace engine
