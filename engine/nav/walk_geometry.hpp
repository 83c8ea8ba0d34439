#pragma once
// The triangles and obstacle footprints a walk mesh is baked from, in world space.
#include <vector>

#include "engine/core/math.hpp"

namespace engine {
class ObjectStore;

struct WalkGeometry {
    struct Obstacle {
        std::vector<float> footprint;  // convex outline on the ground, (x, y, z) triples
        float low = 0;
        float high = 0;
    };

    std::vector<float> vertices;  // (x, y, z) triples
    std::vector<int> triangles;   // three vertex indices each, wound so that faces point outwards
    std::vector<Obstacle> obstacles;

    // A box in the local space of `world`; a box of zero height adds only its top.
    void addWalkable(const Mat4& world, const Vec3& center, const Vec3& size);
    void addObstacle(const Mat4& world, const Vec3& center, const Vec3& size);
    bool empty() const { return triangles.empty(); }

    // The walkable surfaces and obstacles of the scene that are (or, during a load, will be) active.
    static WalkGeometry gather(const ObjectStore& store);
};
}  // namespace engine
